/*
 * Records a frame's clips, fills and draws as a list of calls that can be compared with another
 * recording and replayed into a real device. Start names the target and empties the list,
 * BeginFrame marks the frame as begun, the drawing calls append in order and DrawInto plays them
 * back. What the drawing code must know at once, such as sizes, pictures and labels, is asked of
 * the target directly, with zero or empty answers when there is none.
 */
#include "platform/render/FrameRecorder.h"

void FrameRecorder::Start(RenderDevice& target) {
    target_ = &target;
    begun_ = false;
    // The storage stays for the next frame: nothing is allocated once it has grown.
    calls_.clear();
}

void FrameRecorder::Clear() {
    begun_ = false;
    calls_.clear();
}

// A recorder that has not begun equals nothing, not even itself, so a cleared frame can't pass for
// one already drawn. The target is not compared.
bool FrameRecorder::operator==(const FrameRecorder& other) const {
    return begun_ && other.begun_ && clear_ == other.clear_ && assetsDir_ == other.assetsDir_ &&
           calls_ == other.calls_;
}

void FrameRecorder::DrawInto(RenderDevice& target) const {
    if (!begun_) return;
    target.BeginFrame(assetsDir_, clear_);
    for (const Call& c : calls_) {
        switch (c.kind) {
            case Call::Kind::Clip:
                target.SetClip(&c.rect);
                break;
            case Call::Kind::NoClip:
                target.SetClip(nullptr);
                break;
            case Call::Kind::Fill:
                target.FillRect(c.rect, c.color, c.blend);
                break;
            case Call::Kind::Draw:
                target.Draw(c.texture, c.rect, c.color, c.blend, c.degrees, c.flipX, c.flipY);
                break;
        }
    }
    target.EndFrame();
}

bool FrameRecorder::ShowsFrames() const {
    return target_ && target_->ShowsFrames();
}

int FrameRecorder::Width() const {
    return target_ ? target_->Width() : 0;
}

int FrameRecorder::Height() const {
    return target_ ? target_->Height() : 0;
}

void FrameRecorder::Prepare(const std::string& assetsDir) {
    if (target_) target_->Prepare(assetsDir);
}

void FrameRecorder::BeginFrame(const std::string& assetsDir, std::optional<Rgba32> clear) {
    // The target must be ready now, not at the replay: pictures and labels are asked of it while
    // the frame is still being recorded.
    Prepare(assetsDir);
    begun_ = true;
    assetsDir_ = assetsDir;
    clear_ = clear;
    calls_.clear();
}

void FrameRecorder::SetClip(const PixelRect* area) {
    Call c;
    c.kind = area ? Call::Kind::Clip : Call::Kind::NoClip;
    // Copied, since the caller's rectangle need not live until the replay. Without an area the
    // default stays, so two such calls compare equal.
    if (area) c.rect = *area;
    calls_.push_back(c);
}

void FrameRecorder::FillRect(const PixelRect& r, Rgba32 color, Blend blend) {
    Call c;
    c.kind = Call::Kind::Fill;
    c.rect = r;
    c.color = color;
    c.blend = blend;
    calls_.push_back(c);
}

void FrameRecorder::Draw(const DeviceTexture& texture, const PixelRect& to, Rgba32 tint,
                         Blend blend, float degreesClockwise, bool flipX, bool flipY) {
    Call c;
    c.kind = Call::Kind::Draw;
    c.rect = to;
    c.color = tint;
    c.blend = blend;
    // Keeps the handle and size, not the pixels, so the target must still hold the picture when
    // the call is replayed.
    c.texture = texture;
    c.degrees = degreesClockwise;
    c.flipX = flipX;
    c.flipY = flipY;
    calls_.push_back(c);
}

bool FrameRecorder::ReadPixels(RgbImage&, std::string& error) {
    error = "a kept frame has no pixels";
    return false;
}

DeviceTexture FrameRecorder::Picture(const std::string& path, float pixelWidth) {
    return target_ ? target_->Picture(path, pixelWidth) : DeviceTexture{};
}

DeviceTexture FrameRecorder::Label(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                   int align) {
    return target_ ? target_->Label(text, pixelSize, bold, wrapWidth, align) : DeviceTexture{};
}

DeviceTexture FrameRecorder::Dot() {
    return target_ ? target_->Dot() : DeviceTexture{};
}
