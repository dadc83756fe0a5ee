#include "platform/backend/sdl/RasterJobs.h"

#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/backend/sdl/TextureCache.h"

namespace fs = std::filesystem;

RasterJobs::RasterJobs(std::string assetsDir, std::string rasterFolder,
                       const std::vector<PictureUse>& uses)
    : assetsDir_(std::move(assetsDir)), kept_(std::move(rasterFolder)) {
    for (const PictureUse& use : uses) {
        if (!TextureCache::IsSvg(use.path)) continue;
        const int width = TextureCache::Bucket(use.pixelWidth);
        const bool listed = std::any_of(jobs_.begin(), jobs_.end(), [&](const Job& j) {
            return j.path == use.path && j.width == width;
        });
        if (!listed) jobs_.push_back({use.path, width, Job::State::waiting, {}});
    }
    const unsigned threads =
        std::min<unsigned>(static_cast<unsigned>(jobs_.size()),
                           std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads));
    try {
        for (unsigned i = 0; i < threads; ++i) workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
        // No threads here: the frame makes its pictures itself.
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
    if (made.surface) return made;
    if (SDL_RWops* rw =
            SDL_RWFromConstMem(made.bytes.data(), static_cast<int>(made.bytes.size()))) {
        made.surface = IMG_LoadSizedSVG_RW(rw, job.width, 0);
        SDL_RWclose(rw);
    }
    kept_.Store(source, job.width, made.surface);
    return made;
}

void RasterJobs::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        auto job = std::find_if(jobs_.begin(), jobs_.end(),
                                [](const Job& j) { return j.state == Job::State::waiting; });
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
    madeOne_.wait(lock, [&] { return job->state == Job::State::made; });
    job->state = Job::State::taken;
    return std::move(job->made);
}

void RasterJobs::Finish() {
    {
        // Nothing more is begun; what is being made is waited for.
        std::lock_guard lock(mutex_);
        for (Job& j : jobs_)
            if (j.state == Job::State::waiting) j.state = Job::State::taken;
    }
    for (std::thread& t : workers_) t.join();
    workers_.clear();
    for (Job& j : jobs_) {
        if (j.state == Job::State::made && j.made.surface) SDL_FreeSurface(j.made.surface);
        j.made = {};
        j.state = Job::State::taken;
    }
}
