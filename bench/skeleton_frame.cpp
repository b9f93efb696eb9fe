// Per-frame cost of one posed skeleton: a generated stress rig of 200 slots
// (a tenth of them weighted meshes, one clipped), 111 bones in ten chains,
// ten two-bone IK constraints and 450 bezier curves (45 bones with ten
// curved rotate keys), exported in the newer format and in the older one.
// Each frame advances the SkeletonAnimation node by 1/60 s (every timeline
// applied, bones and constraints updated) and draws it to a renderer that
// draws nothing. Counters: allocs_per_frame (heap allocations, counted by
// this program's own operator new, once warm), curves, slots. BM_CurveSolve
// times 450 curves solved at one time each, the curves' part of a frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Png.h"
#include "engine/Renderer.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonData.h"

namespace {
std::atomic<long long> allocations{0};
}

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace engine;
using nlohmann::json;

namespace {

constexpr int kChains = 10, kChainLength = 11, kSlots = 200, kCurvedBones = 45, kKeys = 11;

// The rig, in the newer format (curves as arrays in the timeline's units) or
// the older one (curves as shares of the way between keys).
json stressRig(bool newer, int& curves) {
    json doc;
    doc["skeleton"] = {{"spine", newer ? "4.1.24" : "3.8.99"}};
    json bones = json::array({{{"name", "root"}}});
    std::vector<std::string> names;
    for (int c = 0; c < kChains; ++c)
        for (int i = 0; i < kChainLength; ++i) {
            const std::string name = "c" + std::to_string(c) + "b" + std::to_string(i);
            const std::string parent = i == 0 ? "root" : "c" + std::to_string(c) + "b" + std::to_string(i - 1);
            bones.push_back({{"name", name},
                             {"parent", parent},
                             {"x", i == 0 ? c * 40.0 - 200 : 30.0},
                             {"rotation", i == 0 ? 90 : 5},
                             {"length", 30}});
            names.push_back(name);
        }
    json ik = json::array();
    for (int c = 0; c < kChains; ++c) {
        const std::string target = "t" + std::to_string(c);
        bones.push_back({{"name", target}, {"parent", "root"}, {"x", c * 40.0 - 180}, {"y", 50}});
        ik.push_back({{"name", "ik" + std::to_string(c)},
                      {"bones", {names[size_t(c * kChainLength + 8)], names[size_t(c * kChainLength + 9)]}},
                      {"target", target}});
    }
    doc["bones"] = bones;
    doc["ik"] = ik;
    json slots = json::array(), attachments = json::object();
    for (int s = 0; s < kSlots; ++s) {
        const std::string slot = "s" + std::to_string(s), bone = names[size_t(s) % names.size()];
        const bool clip = s == 0, mesh = s % 10 == 5;
        slots.push_back({{"name", slot}, {"bone", bone}, {"attachment", clip ? "clip" : "part"}});
        if (clip) {
            attachments[slot]["clip"] = {{"type", "clipping"},
                                         {"end", "s9"},
                                         {"vertexCount", 4},
                                         {"vertices", {-300, -100, 300, -100, 300, 600, -300, 600}}};
        } else if (mesh) {
            // A 4 x 4 grid weighted between the slot's bone and its parent.
            const int b0 = 1 + (s % int(names.size())), b1 = 1 + ((s + int(names.size()) - 1) % int(names.size()));
            json uvs = json::array(), vertices = json::array(), triangles = json::array();
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x) {
                    uvs.push_back(x / 3.0);
                    uvs.push_back(y / 3.0);
                    vertices.insert(vertices.end(), {2, b0, x * 10.0, y * 10.0, 0.7, b1, x * 10.0 + 30, y * 10.0, 0.3});
                    if (x < 3 && y < 3) {
                        const int i = y * 4 + x;
                        triangles.insert(triangles.end(), {i, i + 1, i + 4, i + 1, i + 5, i + 4});
                    }
                }
            attachments[slot]["part"] = {
                {"type", "mesh"},       {"path", "part"}, {"uvs", uvs},  {"triangles", triangles},
                {"vertices", vertices}, {"width", 30},    {"height", 30}};
        } else {
            attachments[slot]["part"] = {{"x", 15}, {"width", 30}, {"height", 12}, {"rotation", s % 7}};
        }
    }
    doc["slots"] = slots;
    doc["skins"] = json::array({{{"name", "default"}, {"attachments", attachments}}});
    json animBones = json::object();
    curves = 0;
    for (int b = 0; b < kCurvedBones; ++b) {
        json keys = json::array();
        for (int k = 0; k < kKeys; ++k) {
            const float t = float(k) * 0.1f, v = float((k * 37 + b * 11) % 60) - 30;
            json key = {{"time", t}, {newer ? "value" : "angle", v}};
            if (k + 1 < kKeys) {
                const float next = float(((k + 1) * 37 + b * 11) % 60) - 30;
                if (newer) key["curve"] = {t + 0.03, v, t + 0.07, next};
                else key["curve"] = {0.3, 0, 0.7, 1};
                ++curves;
            }
            keys.push_back(key);
        }
        animBones[names[size_t(b * 2 % int(names.size()))]]["rotate"] = keys;
    }
    doc["animations"]["stress"]["bones"] = animBones;
    return doc;
}

struct Rig {
    std::string dir;
    SkeletonAnimation* node = nullptr;
    int curves = 0;
};

Rig makeRig(bool newer) {
    Rig rig;
    char pattern[] = "/tmp/tb-bench-skeleton-XXXXXX";
    if (!::mkdtemp(pattern)) return rig;
    rig.dir = pattern;
    std::ofstream(rig.dir + "/rig.json") << stressRig(newer, rig.curves).dump();
    std::ofstream(rig.dir + "/rig.atlas") << "rig.png\nsize: 64, 64\npart\n  xy: 0, 0\n  size: 30, 12\n";
    writePng(rig.dir + "/rig.png", 64, 64, std::vector<uint8_t>(64 * 64 * 4, 200));
    rig.node = SkeletonAnimation::create(rig.dir + "/rig.json", rig.dir + "/rig.atlas", 1);
    rig.node->retain();
    rig.node->setAnimation(0, "stress", true);
    return rig;
}

void dropRig(Rig& rig) {
    if (rig.node) rig.node->release();
    std::filesystem::remove_all(rig.dir);
}

void BM_SkeletonFrame(benchmark::State& state) {
    Rig rig = makeRig(state.range(0) != 0);
    if (!rig.node || !rig.node->isLoaded()) {
        state.SkipWithError("the stress rig did not load");
        return;
    }
    NullRenderer none;
    auto frame = [&] {
        rig.node->update(1.0f / 60);
        rig.node->draw(&none, AffineTransform::IDENTITY, 255, Color3B(255, 255, 255));
    };
    for (int i = 0; i < 120; ++i) frame();  // warm: every buffer at its size
    const long long before = allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["allocs_per_frame"] = double(allocations.load() - before) / double(frames ? frames : 1);
    state.counters["curves"] = rig.curves;
    state.counters["slots"] = kSlots;
    dropRig(rig);
}
BENCHMARK(BM_SkeletonFrame)->ArgName("newer_format")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// 450 bezier curves each solved at one time, as a frame of the stress rig
// does: the share of the frame spent on curves.
void BM_CurveSolve(benchmark::State& state) {
    Timeline t;
    for (int k = 0; k <= 450; ++k) {
        t.times.push_back(float(k) * 0.1f);
        t.keys.push_back(float((k * 37) % 60) - 30);
    }
    t.kinds.assign(t.times.size(), Timeline::Curved);
    for (size_t k = 0; k + 1 < t.times.size(); ++k) {
        t.first.push_back(uint32_t(t.curves.size()));
        const float t0 = t.times[k], v0 = t.keys[k], v1 = t.keys[k + 1];
        t.curves.push_back(Timeline::makeBezier(t0, v0, t0 + 0.03f, v0, t0 + 0.07f, v1, t0 + 0.1f, v1));
    }
    t.first.push_back(0);
    float phase = 0, sum = 0;
    for (auto _ : state) {
        phase = phase > 0.099f ? 0 : phase + 0.0017f;
        for (size_t k = 0; k < 450; ++k) sum += t.valueAt(k, 0, t.times[k] + phase);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["curves"] = 450;
}
BENCHMARK(BM_CurveSolve)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
