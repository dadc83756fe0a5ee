#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend/sdl/RasterCache.h"
#include "platform/render/RenderDevice.h"

/// SVG pictures made on worker threads ahead of the frame that draws them: while a window
/// opens, its first frame's pictures are read from the kept folder or rasterised (and kept
/// there), each at the width the texture cache would make it. The frame takes each one as
/// it asks for it, waiting for one still being made and making one not yet begun itself; one
/// never asked for is freed once the jobs are finished. Where no thread can be started the
/// frame makes them all itself, as it asks for them. The frame's labels are made too, by the
/// thread that lists the jobs, before Begin returns: the fonts share one library that is not
/// for several threads at once. The workers start before the jobs are known: a thread
/// started while another loads a library waits for it, and the window's GL driver takes
/// tens of milliseconds to load.
class RasterJobs {
public:
    /// The most threads that make pictures at once.
    static constexpr unsigned kMaxThreads = 4;

    /// Starts the workers for pictures of files under `assetsDir`, kept in `rasterFolder`
    /// (empty: nowhere); they wait for Begin.
    RasterJobs(std::string assetsDir, std::string rasterFolder);
    /// Lists the SVG pictures of `uses` for the workers (others are left out), and makes the
    /// labels of `labels` here, in the fonts of the assets folder. Once, before Finish.
    void Begin(const std::vector<PictureUse>& uses, const std::vector<LabelUse>& labels = {});
    /// Waits for the workers and frees what nobody took.
    ~RasterJobs();
    RasterJobs(const RasterJobs&) = delete;
    RasterJobs& operator=(const RasterJobs&) = delete;

    const std::string& AssetsDir() const { return assetsDir_; }

    /// What was made of one picture: the file's bytes (empty when it cannot be read), the
    /// picture (owned by the taker; nullptr when it could not be made) and whether every
    /// pixel of it is opaque.
    struct Made {
        std::vector<char> bytes;
        SDL_Surface* surface = nullptr;
        bool opaque = false;
    };
    /// The picture at `path` made `width` pixels wide (waiting while a worker makes it, or
    /// making it here when none has begun it); nothing when it was not listed, or taken
    /// already, or the jobs are finished.
    std::optional<Made> Take(const std::string& path, int width);
    /// The label `use` as the texture cache makes it (owned by the taker); nullptr when it
    /// was not listed, could not be made, was taken already or the jobs are finished.
    SDL_Surface* TakeLabel(const LabelUse& use);
    /// The fonts the labels were made in, by pixel size and boldness (owned by the taker).
    std::map<std::pair<int, bool>, TTF_Font*> TakeFonts();
    /// Waits for the workers and frees what nobody took; Take finds nothing from then on.
    void Finish();

private:
    struct Job {
        std::string path;
        int width = 0;
        enum class State { waiting, making, made, taken } state = State::waiting;
        Made made;
    };
    // Reads, or rasterises and keeps, one picture; on any thread.
    Made Make(const Job& job) const;
    void Work();

    std::string assetsDir_;
    RasterCache kept_;
    std::mutex mutex_;
    std::condition_variable madeOne_;
    std::condition_variable jobsListed_;
    bool listed_ = false;  // the jobs are listed, or there will be none
    std::vector<Job> jobs_;
    std::vector<std::pair<LabelUse, SDL_Surface*>> labels_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    std::vector<std::thread> workers_;
};
