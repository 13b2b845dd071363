/*
 * Times, with Google Benchmark, the asset system's full load-and-free cycle for many small shader
 * files in a temporary directory. The directory is made and filled before timing starts. An App
 * with the asset plugin rooted there serves `load` calls, and a frame update moves finished loads
 * into the shader store. Each iteration loads every file, waits, updates, checks the count, then
 * drops the handles and updates again.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/shader.hpp"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t file_count = 100;

// The whole round trip of 100 small files: requests, reading and decoding on the loading
// threads, taking them into the store, and freeing them once their handles are gone.
void BM_LoadAndFreeSmallFiles(benchmark::State& state) {
    // `mkdtemp` replaces the trailing XXXXXX in place, so the path must be a writable buffer
    // ending in exactly that pattern.
    std::string root = (fs::temp_directory_path() / "tinsel-asset-bench-XXXXXX").string();
    if (!::mkdtemp(root.data())) {
        state.SkipWithError("cannot make a temporary directory");
        return;
    }
    fs::create_directories(fs::path(root) / "shaders");
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < file_count; ++i) {
        paths.push_back("shaders/" + std::to_string(i) + ".glsl");
        // Each file holds 4096 bytes, written before the app exists, so only loading is timed.
        std::ofstream(fs::path(root) / paths.back()) << std::string(4096, 'x');
    }

    {
        // Scoped so the app and its loading threads are gone before `remove_all` deletes the
        // files.
        fw::App app;
        app.add_plugins(fw::AssetPlugin(root));
        const fw::AssetServer& server = *app.world().resource<fw::AssetServer>();
        const fw::Assets<fw::Shader>& store = *app.world().resource<fw::Assets<fw::Shader>>();
        std::vector<fw::Handle<fw::Shader>> handles;
        for (auto _ : state) {
            for (const std::string& path : paths) handles.push_back(server.load<fw::Shader>(path));
            server.wait_idle();
            // Loads finish off the main thread; this update takes them into the store that `size`
            // reads.
            app.update(std::chrono::milliseconds(16));
            // Also catches unfreed assets: a leftover set from the last round would make the count
            // 200, not 100.
            if (store.size() != file_count) {
                state.SkipWithError("not every file arrived");
                break;
            }
            handles.clear();
            // With no handles left, this update lets the store free them before the next round's
            // count.
            app.update(std::chrono::milliseconds(16));
        }
        state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * file_count));
    }
    fs::remove_all(root);
}
BENCHMARK(BM_LoadAndFreeSmallFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
