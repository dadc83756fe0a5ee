// Resources: data records loaded by name, once, and shared.
#include <filesystem>
#include <fstream>

#include "platform/core/CoreTest.h"
#include "platform/core/FieldCodec.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneError.h"

namespace {
// One number, one text and one list, so a single record exercises three kinds of field. The names
// given in DescribeFields are the keys that the "fields" object of a file must use.
struct TinyRecord : DataAsset {
    int value = 0;
    std::string title;
    std::vector<float> steps;
    static void DescribeFields(FieldList<TinyRecord>& f) {
        f.Field("value", &TinyRecord::value);
        f.Field("title", &TinyRecord::title);
        f.Field("steps", &TinyRecord::steps);
    }
};
// Has no fields because only its class matters: it is the type that a "TinyRecord" file must not
// be able to fill.
struct OtherRecord : DataAsset {
    static void DescribeFields(FieldList<OtherRecord>&) {}
};

// A component that keeps records the way game components keep their configuration.
class RecordUser : public Component {
public:
    TinyRecord* vars = nullptr;
    OtherRecord* other = nullptr;
    static void DescribeFields(FieldList<RecordUser>& f) {
        f.Field("vars", &RecordUser::vars);
        f.Field("other", &RecordUser::other);
    }
};
}  // namespace

class ResourcesLoad : public CoreTest {
protected:
    // The types are registered before any test loads a file that names them. The base fixture has
    // already run by then, so Restart is needed to get a driver that reads from the new folder.
    ResourcesLoad() {
        DataAssetRegistry::Register<TinyRecord>("TinyRecord");
        DataAssetRegistry::Register<OtherRecord>("OtherRecord");
        ComponentRegistry::Register<RecordUser>("RecordUser");
        std::string pattern =
            (std::filesystem::temp_directory_path() / "contrail-assets-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so the pattern must be a writable
        // string and is the real path only after the call succeeds.
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        assets = pattern;
        TestDriver::Options options;
        options.assetsDir = assets;
        Restart(options);
    }
    ~ResourcesLoad() override {
        // The driver goes first, so nothing that reads from the folder is left when it is deleted.
        // The error code overload keeps a failed removal from throwing out of the destructor.
        driver.reset();
        std::error_code ec;
        std::filesystem::remove_all(assets, ec);
    }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the whole text is on disk
        // before the next load.
        std::ofstream(assets + "/" + name + ".json") << text;
    }
    std::string assets;
};

TEST_F(ResourcesLoad, SecondLoadReadsNothingAndReturnsTheSameRecord) {
    Write("Tiny", R"({"class": "TinyRecord", "fields": {"value": 3, "title": "t",
                                                        "steps": [0.5, 1]}})");
    Resources& res = driver->engine().resources();
    // Load returns a pointer to the base type. The cast gives null for a record of any other
    // class, so the assertion checks both that the record loaded and that it has the right class.
    auto* first = dynamic_cast<TinyRecord*>(Resources::Load("Tiny"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value, 3);
    EXPECT_EQ(first->title, "t");
    EXPECT_EQ(first->steps, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(res.RecordReads(), 1);

    // Even with the file gone, the name gives the shared record without a read.
    std::filesystem::remove(assets + "/Tiny.json");
    EXPECT_EQ(Resources::Load("Tiny"), first);
    // A scene names records by the same name as code does. The read count staying at 1 below shows
    // that its fields go through the same shared store.
    driver->LoadSceneText(R"({"objects": [{"name": "U", "components": [
        {"type": "RecordUser", "vars": "Tiny", "other": "Tiny"}]}]})");
    auto* user = driver->Get<RecordUser>("U");
    EXPECT_EQ(user->vars, first);
    EXPECT_EQ(user->other, nullptr);  // a record of another class is not kept
    EXPECT_EQ(res.RecordReads(), 1);
}

TEST_F(ResourcesLoad, BadRecordsRaiseDataErrorNamingFileAndField) {
    // Must outlive the table below, which keeps only the pointer from c_str().
    const std::string kDeep = R"({"class": "TinyRecord", "fields": {"steps": )" +
                              std::string(1000000, '[') + std::string(1000000, ']') + "}}";
    struct Case {
        const char* kind;
        const char* text;  // nullptr: no file
        const char* message;
    };
    // Messages leave out the folder, which differs from run to run and is put in front when
    // comparing. Columns count from 1: in {"class": } the stray brace is the 11th character.
    const Case cases[] = {
        {"missing", nullptr, "Bad.json: cannot read the resource 'Bad'"},
        {"malformed", "{\"class\": }",
         "Bad.json: not valid JSON at line 1, column 11: syntax error while parsing value - "
         "unexpected '}'; expected '[', '{', or a literal"},
        {"no class", R"({"fields": {}})",
         "Bad.json: class: expected the name of the record's class"},
        {"unknown class", R"({"class": "Nope"})", "Bad.json: class: unknown record class 'Nope'"},
        {"unknown field", R"({"class": "TinyRecord", "fields": {"valu": 1}})",
         "Bad.json: valu: unknown field"},
        {"wrong type", R"({"class": "TinyRecord", "fields": {"steps": [1, "x"]}})",
         "Bad.json: steps[1]: expected a number"},
        // A million nested lists overflowed the stack while the fields were copied.
        {"deep nesting", kDeep.c_str(), "Bad.json: nested deeper than 100 levels"},
    };
    // All cases share one name and one driver, so a failed load must leave nothing behind under
    // "Bad"; otherwise a later case would get an earlier result. Removing the file first is what
    // makes a null text mean "no file".
    for (const Case& c : cases) {
        std::filesystem::remove(assets + "/Bad.json");
        if (c.text) Write("Bad", c.text);
        try {
            driver->engine().resources().LoadRecord("Bad");
            // Reached only when the load did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << c.kind << ": loaded";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()), assets + "/" + c.message) << c.kind;
        }
    }
}
