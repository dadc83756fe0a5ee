/*
 * Packs a replay into bytes and reads it back, refusing input that breaks the format. Write lays
 * the fields out in a fixed order through Writer and ends with a checksum over what came before
 * it. Read checks the magic and the checksum, then takes the fields in that same order through
 * Reader, with limits on lengths and counts. The two must change together, as nothing in the bytes
 * says which field comes next.
 */
#include "app/Replay.h"

#include <bit>
#include <cstring>

#include "app/Fnv64.h"

namespace {
constexpr char kMagic[16] = {'C', 'O', 'N', 'T', 'R', 'A', 'I', 'L',
                             ' ', 'R', 'E', 'P', 'L', 'A', 'Y', '\n'};
// The input system's event kinds: down, move, up, key, focus, a gamepad's menu action (its
// action in the id: submit, back, pause, up, down, left, right; pressed or let go in down).
constexpr uint8_t kKinds = 6;
constexpr uint8_t kKeyKind = 3;
constexpr uint8_t kActionKind = 5;
constexpr int64_t kActions = 7;
// The fewest bytes a frame takes (time, stick, event count): bounds the frame count.
constexpr size_t kMinFrameBytes = 4 + 4 + 4 + 4;
// The fewest bytes an event takes.
constexpr size_t kMinEventBytes = 1 + 8 + 4 + 4 + 4 + 1;

// Numbers go out lowest byte first whatever the machine's own order: 0x01020304 becomes 04 03 02
// 01. Texts and byte blocks carry a 32-bit length in front.
class Writer {
public:
    void U8(uint8_t v) { out.push_back(v); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void Bytes(std::span<const uint8_t> b) {
        U32(static_cast<uint32_t>(b.size()));
        out.insert(out.end(), b.begin(), b.end());
    }
    void Text(const std::string& s) {
        Bytes(std::span(reinterpret_cast<const uint8_t*>(s.data()), s.size()));
    }
    std::vector<uint8_t> out;
};

// Reads from the checked body; the first failure sticks and names what was being read.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> b) : bytes(b) {}
    // After a failure this stays false, so later reads return zeros or empty values without moving
    // on, and a caller may check error after a group of reads.
    bool Need(size_t n, const char* what) {
        if (!error.empty()) return false;
        // Subtracting cannot wrap, since at moves only past bytes already checked; at + n could
        // overflow for a huge n.
        if (bytes.size() - at < n) {
            error = std::string("cut short in ") + what;
            return false;
        }
        return true;
    }
    uint8_t U8(const char* what) { return Need(1, what) ? bytes[at++] : 0; }
    uint32_t U32(const char* what) {
        if (!Need(4, what)) return 0;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes[at++]) << (8 * i);
        return v;
    }
    uint64_t U64(const char* what) {
        if (!Need(8, what)) return 0;
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(bytes[at++]) << (8 * i);
        return v;
    }
    float F32(const char* what) { return std::bit_cast<float>(U32(what)); }
    bool Bool(const char* what) {
        uint8_t v = U8(what);
        if (v > 1) Fail(std::string(what) + " is neither 0 nor 1");
        return v == 1;
    }
    std::vector<uint8_t> Bytes(const char* what, size_t max) {
        uint32_t n = U32(what);
        // Failing here makes the Need below return false, so an oversized length is never
        // allocated.
        if (n > max) Fail(std::string(what) + " is longer than " + std::to_string(max) + " bytes");
        if (!Need(n, what)) return {};
        std::vector<uint8_t> v(bytes.begin() + at, bytes.begin() + at + n);
        at += n;
        return v;
    }
    std::string Text(const char* what, size_t max) {
        auto b = Bytes(what, max);
        return std::string(b.begin(), b.end());
    }
    void Fail(const std::string& why) {
        if (error.empty()) error = why;
    }
    size_t Left() const { return bytes.size() - at; }

    std::span<const uint8_t> bytes;
    size_t at = 0;
    std::string error;
};

// NaN differs from itself, and infinity minus infinity is NaN, so both are turned down.
bool Finite(float v) {
    return v == v && v - v == 0;
}
}  // namespace

std::vector<uint8_t> Replay::Write() const {
    Writer w;
    w.out.insert(w.out.end(), std::begin(kMagic), std::end(kMagic));
    w.U32(kFormatVersion);
    w.Text(programVersion);
    w.U32(seed);
    w.U8(signedOut ? 1 : 0);
    w.Text(scene);
    w.U64(sceneHash);
    w.U64(configHash);
    // The flag tells a replay without a save from one whose save is empty.
    w.U8(save ? 1 : 0);
    if (save) w.Bytes(*save);
    w.U32(static_cast<uint32_t>(frames.size()));
    for (const Frame& f : frames) {
        w.F32(f.dt);
        w.F32(f.padX);
        w.F32(f.padY);
        w.U32(static_cast<uint32_t>(f.events.size()));
        for (const Event& e : f.events) {
            w.U8(e.kind);
            w.U64(static_cast<uint64_t>(e.id));
            w.F32(e.x);
            w.F32(e.y);
            w.Text(e.key);
            w.U8(e.down ? 1 : 0);
        }
    }
    Fnv64 sum;
    sum.Add(w.out);
    w.U64(sum.Value());
    // A member of a local is not moved from by itself, so without the move the buffer would be
    // copied.
    return std::move(w.out);
}

std::optional<Replay> Replay::Read(std::span<const uint8_t> bytes, std::string& error) {
    error.clear();
    // The length test comes first: it keeps memcmp inside the data and leaves room for the 8
    // checksum bytes split off below.
    if (bytes.size() < sizeof kMagic + 8 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        error = "not a replay file";
        return std::nullopt;
    }
    // The checksum first: a damaged file is refused before any of it is believed.
    std::span<const uint8_t> body = bytes.first(bytes.size() - 8);
    Reader tail(bytes.last(8));
    Fnv64 sum;
    sum.Add(body);
    if (tail.U64("checksum") != sum.Value()) {
        error = "damaged (its checksum does not match its content)";
        return std::nullopt;
    }
    Reader r(body);
    r.at = sizeof kMagic;
    Replay rp;
    uint32_t version = r.U32("format version");
    // Another version is refused before the fields after it are read by this version's layout. If
    // the number itself could not be read, the reads below do nothing and the end of the function
    // reports it.
    if (r.error.empty() && version != kFormatVersion) {
        error = "format version " + std::to_string(version) + " (this program reads version " +
                std::to_string(kFormatVersion) + ")";
        return std::nullopt;
    }
    rp.programVersion = r.Text("program version", kMaxText);
    rp.seed = r.U32("seed");
    rp.signedOut = r.Bool("signed-out flag");
    rp.scene = r.Text("scene name", kMaxText);
    rp.sceneHash = r.U64("scene hash");
    rp.configHash = r.U64("configuration hash");
    if (r.Bool("save flag")) rp.save = r.Bytes("starting save", kMaxSave);
    uint32_t count = r.U32("frame count");
    // Tested before the resize, so a false count cannot ask for huge memory: with 160 bytes left,
    // at most 160 / 16 = 10 frames are accepted.
    if (r.error.empty() && count > r.Left() / kMinFrameBytes)
        r.Fail("frame count " + std::to_string(count) + " is more than the file holds");
    if (r.error.empty()) rp.frames.resize(count);
    for (Frame& f : rp.frames) {
        if (!r.error.empty()) break;
        f.dt = r.F32("frame time");
        f.padX = r.F32("gamepad stick");
        f.padY = r.F32("gamepad stick");
        if (!Finite(f.dt) || f.dt < 0 || !Finite(f.padX) || !Finite(f.padY))
            r.Fail("a frame time or stick value that is not a finite number");
        uint32_t n = r.U32("event count");
        // Both limits hold before the events are allocated: 100 bytes left allow at most 100 / 22
        // = 4 events, even where the per-frame maximum is higher.
        if (n > kMaxEventsPerFrame || n > r.Left() / kMinEventBytes)
            r.Fail("event count " + std::to_string(n) + " is more than a frame holds");
        if (!r.error.empty()) break;
        f.events.resize(n);
        for (Event& e : f.events) {
            e.kind = r.U8("event kind");
            if (e.kind >= kKinds) r.Fail("unknown event kind " + std::to_string(e.kind));
            // Undoes the cast in Write, so negative ids survive: -1 is stored as eight 0xFF bytes.
            e.id = static_cast<int64_t>(r.U64("pointer id"));
            if (e.kind == kActionKind && (e.id < 0 || e.id >= kActions))
                r.Fail("unknown menu action " + std::to_string(e.id));
            e.x = r.F32("pointer position");
            e.y = r.F32("pointer position");
            if (!Finite(e.x) || !Finite(e.y)) r.Fail("a pointer position that is not finite");
            e.key = r.Text("key name", kMaxText);
            // The two sides are equal in both bad cases: a key event with no name, and an event of
            // another kind that carries one.
            if ((e.kind == kKeyKind) == e.key.empty()) r.Fail("a key event without a key name");
            e.down = r.Bool("key or focus state");
            if (!r.error.empty()) break;
        }
    }
    // The body must be used up exactly; leftover bytes mean the counts and the content disagree.
    if (r.error.empty() && r.Left() != 0) r.Fail("extra bytes after the last frame");
    if (!r.error.empty()) {
        error = r.error;
        return std::nullopt;
    }
    return rp;
}
