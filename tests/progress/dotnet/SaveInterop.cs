// The .NET side of the save-file interop test: the same GameData record, serialised by the
// platform's own BinaryFormatter. Built as Contrail.exe, version 1.0.0.0, so the library name
// it writes is the one our writer uses; built with -define:FIXTURES as SaveFixtures.exe, it
// writes the foreign library name of the files under tests/fixtures/.
//   read FILE...                       prints each file's eight values, one line per file
//   write FILE v1 .. v8 [FILE v1 .. v8]  writes each record; values as "read" prints them
using System;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

#if !FIXTURES
[assembly: AssemblyVersion("1.0.0.0")]
#endif

[Serializable]
class GameData {
    private bool isGameStartedFirstTime;
    private bool isMusicOn;
    private int hiScore;
    private bool canShowAds;
    private bool showRate;
    private bool[] skinUnlocked;
    private int selectedSkin;
    private int stars;

    public static GameData Parse(string[] v, int at) {
        var d = new GameData();
        d.isGameStartedFirstTime = v[at] == "1";
        d.isMusicOn = v[at + 1] == "1";
        d.hiScore = Int(v[at + 2]);
        d.canShowAds = v[at + 3] == "1";
        d.showRate = v[at + 4] == "1";
        string list = v[at + 5];
        if (list != "null") {
            string flags = list.Substring(1, list.Length - 2);
            d.skinUnlocked = new bool[flags.Length];
            for (int i = 0; i < flags.Length; i++) d.skinUnlocked[i] = flags[i] == '1';
        }
        d.selectedSkin = Int(v[at + 6]);
        d.stars = Int(v[at + 7]);
        return d;
    }

    static int Int(string s) { return int.Parse(s, CultureInfo.InvariantCulture); }
    static string Text(int i) { return i.ToString(CultureInfo.InvariantCulture); }
    static string Flag(bool b) { return b ? "1" : "0"; }

    public override string ToString() {
        string list = "null";
        if (skinUnlocked != null) {
            list = "[";
            foreach (bool b in skinUnlocked) list += Flag(b);
            list += "]";
        }
        return Flag(isGameStartedFirstTime) + " " + Flag(isMusicOn) + " " + Text(hiScore) + " " +
               Flag(canShowAds) + " " + Flag(showRate) + " " + list + " " + Text(selectedSkin) +
               " " + Text(stars);
    }
}

static class SaveInterop {
    static int Main(string[] args) {
        var formatter = new BinaryFormatter();
        if (args.Length >= 2 && args[0] == "read") {
            for (int i = 1; i < args.Length; i++) {
                using (var file = File.OpenRead(args[i]))
                    Console.WriteLine((GameData)formatter.Deserialize(file));
            }
            return 0;
        }
        if (args.Length >= 10 && args[0] == "write" && (args.Length - 1) % 9 == 0) {
            for (int i = 1; i < args.Length; i += 9) {
                using (var file = File.Create(args[i]))
                    formatter.Serialize(file, GameData.Parse(args, i + 1));
            }
            return 0;
        }
        Console.Error.WriteLine("usage: read FILE... | write FILE v1..v8 ...");
        return 2;
    }
}
