/*
 * Turns a list of SVG uses into finished surfaces on a small pool of workers, while the thread
 * that lists them makes the labels. A job's state changes under one mutex: a worker or the asking
 * thread claims a waiting job by changing its state, then makes it with the mutex released. That
 * relies on jobs_ keeping its size once Begin has filled it. Begin comes once, the takes follow,
 * and Finish joins the workers before it frees what is left.
 */
#include "platform/backend/sdl/RasterJobs.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

#include "platform/backend/sdl/TextureCache.h"

namespace fs = std::filesystem;

RasterJobs::RasterJobs(std::string assetsDir, std::string rasterFolder)
    : assetsDir_(std::move(assetsDir)), kept_(std::move(rasterFolder)) {
    // hardware_concurrency may answer 0 when the count is unknown, which becomes one worker; 16
    // cores give 4.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    try {
        for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // No threads here: the frame makes its pictures itself.
    }
}

void RasterJobs::Begin(const std::vector<PictureUse>& uses, const std::vector<LabelUse>& labels) {
    {
        std::lock_guard lock(mutex_);
        for (const PictureUse& use : uses) {
            if (!TextureCache::IsSvg(use.path)) continue;
            const int width = TextureCache::Bucket(use.pixelWidth);
            // Compared by bucket, not by the width asked for: two uses of one path whose widths
            // share a bucket make one job.
            const bool listed = std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) {
                return j.path == use.path && j.width == width;
            });
            if (!listed) jobs_.push_back({use.path, width, Job::State::waiting, {}});
        }
        // Set even when no picture was listed, or the workers would wait on until Finish.
        listed_ = true;
        jobsListed_.notify_all();
    }
    // The labels meanwhile, here. A font that does not open is left to the texture cache,
    // which says so.
    if (labels.empty() || (!TTF_WasInit() && TTF_Init() != 0)) return;
    // Workers touch neither fonts_ nor labels_, so both are filled without the mutex; TakeLabel
    // and TakeFonts must wait until Begin has returned.
    const std::array<std::string, 2> fontFiles = TextureCache::FontFiles(assetsDir_);
    for (const LabelUse& use : labels) {
        const std::pair<int, bool> key{use.pixelSize, use.bold};
        auto font = fonts_.find(key);
        if (font == fonts_.end()) {
            const std::string& file = fontFiles[use.bold ? 1 : 0];
            TTF_Font* opened = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), use.pixelSize);
            if (!opened) continue;
            font = fonts_.emplace(key, opened).first;
        }
        if (SDL_Surface* made = TextureCache::LabelSurface(font->second, use))
            labels_.emplace_back(use, made);
    }
}

RasterJobs::~RasterJobs() {
    Finish();
}

RasterJobs::Made RasterJobs::Make(const Job& job) const {
    Made made;
    std::ifstream in(fs::path(assetsDir_) / job.path, std::ios::binary);
    if (in) made.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (made.bytes.empty()) return made;
    // As the texture cache makes it: the kept entry, else rasterised and kept.
    const std::string_view source(made.bytes.data(), made.bytes.size());
    made.surface = kept_.Load(source, job.width);
    if (!made.surface) {
        // The stream reads made.bytes in place, so the bytes must outlive it. Height 0 lets the
        // height follow from the picture's proportions.
        if (SDL_RWops* rw =
                SDL_RWFromConstMem(made.bytes.data(), static_cast<int>(made.bytes.size()))) {
            made.surface = IMG_LoadSizedSVG_RW(rw, job.width, 0);
            SDL_RWclose(rw);
        }
        // A failed rasterisation passes nullptr here, which Store ignores.
        kept_.Store(source, job.width, made.surface);
    }
    // Here rather than on the thread that draws: a backdrop is megabytes to look through.
    made.opaque = made.surface && TextureCache::Opaque(made.surface);
    return made;
}

void RasterJobs::Work() {
    std::unique_lock lock(mutex_);
    jobsListed_.wait(lock, [this] { return listed_; });
    for (;;) {
        auto job = std::find_if(jobs_.begin(), jobs_.end(),
                                [](const Job& j) { return j.state == Job::State::waiting; });
        // A worker ends once nothing is waiting, even while others are still making theirs.
        if (job == jobs_.end()) return;
        job->state = Job::State::making;
        lock.unlock();
        Made made = Make(*job);
        lock.lock();
        job->made = std::move(made);
        job->state = Job::State::made;
        madeOne_.notify_all();
    }
}

std::optional<RasterJobs::Made> RasterJobs::Take(const std::string& path, int width) {
    std::unique_lock lock(mutex_);
    auto job = std::find_if(jobs_.begin(), jobs_.end(),
                            [&](const Job& j) { return j.path == path && j.width == width; });
    if (job == jobs_.end() || job->state == Job::State::taken) return std::nullopt;
    if (job->state == Job::State::waiting) {
        // Not begun by a worker: made here, sooner than waiting for one to come to it.
        job->state = Job::State::taken;
        lock.unlock();
        return Make(*job);
    }
    // Passes at once when the picture is already made.
    madeOne_.wait(lock, [&] { return job->state == Job::State::made; });
    // Moving a Made copies its raw surface pointer and leaves the old one set; this state is what
    // keeps Finish from freeing the taker's surface.
    job->state = Job::State::taken;
    return std::move(job->made);
}

SDL_Surface* RasterJobs::TakeLabel(const LabelUse& use) {
    std::lock_guard lock(mutex_);
    // A taken label stays listed with nullptr, which SDL_FreeSurface accepts in Finish.
    for (auto& [made, surface] : labels_)
        if (made == use) return std::exchange(surface, nullptr);
    return nullptr;
}

std::map<std::pair<int, bool>, TTF_Font*> RasterJobs::TakeFonts() {
    std::lock_guard lock(mutex_);
    return std::exchange(fonts_, {});
}

void RasterJobs::Finish() {
    {
        // Nothing more is begun (a worker still waiting for the list finds none); what is
        // being made is waited for.
        std::lock_guard lock(mutex_);
        for (Job& j : jobs_)
            if (j.state == Job::State::waiting) j.state = Job::State::taken;
        listed_ = true;
        jobsListed_.notify_all();
    }
    // Joined with the mutex released, since a worker needs it to hand in its picture. Clearing the
    // list lets the destructor call Finish again harmlessly.
    for (std::thread& t : workers_) t.join();
    workers_.clear();
    for (Job& j : jobs_) {
        if (j.state == Job::State::made && j.made.surface) SDL_FreeSurface(j.made.surface);
        j.made = {};
        j.state = Job::State::taken;
    }
    std::lock_guard lock(mutex_);
    for (auto& [use, surface] : labels_) SDL_FreeSurface(surface);
    labels_.clear();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}
