// tb_assetgen: builds the shipped art, skeletons, sounds and fonts from the
// recipes under assets/art and the ids of the shipped catalogue.
//
//   tb_assetgen --recipes DIR --database FILE --out DIR [--jobs N] [--force]
//
// Every output is written atomically. A manifest of recipe hashes beside the
// outputs lets a rebuild skip files whose recipe did not change. The run
// fails when a path the game can ask for was not produced.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "Canvas.h"
#include "Catalogue.h"
#include "Draw.h"
#include "Jpeg.h"
#include "Skeleton.h"
#include "Sound.h"
#include "Text.h"
#include "engine/Png.h"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace assetgen;

namespace {

// Raise when the output layout changes (the manifest format, file naming).
constexpr const char* kGeneratorVersion = "assetgen-3";

// Xors each byte in and then multiplies, wrapping modulo 2^64. Reading bytes as unsigned char
// keeps those above 127 from sign-extending, so a hash does not depend on the platform's char. An
// empty string returns h unchanged, and passing an earlier result as h continues that hash.
uint64_t fnv(const std::string& s, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Writes a temporary sibling, syncs it and renames it over the target, so a reader sees either the
// old file or the whole new one. The temporary must sit in the same folder because rename cannot
// cross file systems, and the pid in its name keeps two runs apart.
bool writeFileAtomic(const std::string& path, const void* data, size_t len) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string tmp = path + ".tmp" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const char* p = static_cast<const char*>(data);
    bool ok = true;
    // write may accept fewer bytes than asked, so the pointer and the remaining length advance
    // together: 10 bytes with a first write of 6 leave 4 for the next turn. A zero length skips
    // the loop and produces an empty file.
    while (len > 0 && ok) {
        ssize_t n = ::write(fd, p, len);
        if (n < 0) ok = false;
        else {
            p += n;
            len -= size_t(n);
        }
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on a file whose content was never stored.
    ok = ok && ::fsync(fd) == 0;
    // close comes first in the expression so that the descriptor is released even when an earlier
    // step failed.
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

bool writeText(const std::string& path, const std::string& s) { return writeFileAtomic(path, s.data(), s.size()); }

// On failure to open, out keeps its old content, so callers that ignore the result must pass an
// empty string.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// A file name taken from the database must stay inside its folder.
bool safeRelative(const std::string& p) {
    if (p.empty() || p[0] == '/' || p.find('\\') != std::string::npos) return false;
    // Whole path components are compared, so "a..b.png" passes while "a/../b.png" is refused.
    for (const auto& part : fs::path(p))
        if (part == ".." || part == ".") return false;
    return true;
}

// One unit of work. expand creates it, main fills in the key once all jobs exist, and from then on
// the worker threads only read it.
struct Job {
    std::string kind;  // image, skeleton, sound, copy
    std::string path;  // relative output path (skeletons: without extension)
    json recipe;
    Vars vars;
    // Stays 0 until main hashes the recipe, the variables, the shared templates and rigs, and the
    // generator itself into it.
    uint64_t key = 0;
};

// The merged content of all recipe files. Templates and rigs share one set of names across files,
// so an entry may use a template defined in another file. The workers share it by const reference
// without a lock.
struct Recipes {
    json templates = json::object();
    json rigs = json::object();
    std::vector<json> entries;
};

bool loadRecipes(const std::string& dir, Recipes& r, std::string& error) {
    std::vector<fs::path> files;
    std::error_code ec;
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, which is why ec is tested only afterwards.
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    if (ec) {
        error = "cannot read recipes folder " + dir + ": " + ec.message();
        return false;
    }
    // Directory order is unspecified. Sorting fixes the order of the jobs and decides which
    // definition wins: if a.json and b.json both define the same template, the one in b.json
    // stays.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::string text;
        // The result may be ignored here: an unreadable file leaves text empty, and empty text is
        // reported below as invalid JSON.
        readFile(f.string(), text);
        // The last two arguments turn exceptions off and allow comments in the recipes; a syntax
        // error comes back as a discarded value.
        json j = json::parse(text, nullptr, false, true);
        if (j.is_discarded() || !j.is_object()) {
            error = f.string() + ": not valid JSON";
            return false;
        }
        // Named locals: a range-for over a member of a temporary would dangle.
        const json templ = j.value("templates", json::object()), rigs = j.value("rigs", json::object());
        const json assets = j.value("assets", json::array());
        for (auto& [k, v] : templ.items()) r.templates[k] = v;
        for (auto& [k, v] : rigs.items()) r.rigs[k] = v;
        for (const auto& e : assets) {
            json copy = e;
            // The file name travels with the entry for error messages. main removes it before
            // hashing, so it does not count as a change of the recipe.
            copy["_file"] = f.filename().string();
            r.entries.push_back(copy);
        }
    }
    return true;
}

// Derives colours and variant numbers from an index alone, so a rebuild picks the same ones. Index
// 4 gives v3 = 4 % 3 = 1, v4 = (4 + 1) % 4 = 1 and v5 = (12 + 0) % 5 = 2. Names already in v are
// kept, so a second call with another index changes nothing unless they are erased first.
void colourVars(Vars& v, int index) {
    // Golden-ratio hue steps keep neighbouring ids far apart on the wheel.
    float hue = std::fmod(0.07f + 0.618034f * float(index), 1.0f);
    // Each channel is scaled to 0..255 and rounded: 0.5 becomes 127.5, then 128, written "80".
    // Channels must lie in 0..1 to stay at two digits.
    auto hex = [](Color c) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(std::lround(c.r * 255)), int(std::lround(c.g * 255)),
                      int(std::lround(c.b * 255)));
        return std::string(buf);
    };
    // A recipe's own vars win over the picked ones.
    auto set = [&](const char* k, const std::string& value) { v.emplace(k, value); };
    set("c1", hex(hsv(hue, 0.62f, 0.88f)));
    set("c2", hex(hsv(hue + 0.5f, 0.55f, 0.92f)));
    set("c3", hex(hsv(hue + 0.08f, 0.7f, 0.55f)));
    set("c4", hex(hsv(hue + 0.25f, 0.45f, 0.95f)));
    set("index", std::to_string(index));
    // Variant numbers that change together differently, so neighbouring ids
    // differ in more than one feature.
    set("v3", std::to_string(index % 3));
    set("v4", std::to_string((index + index / 4) % 4));
    set("v5", std::to_string((index * 3 + index / 5) % 5));
}

// Expands one recipe entry over its source rows.
bool expand(const json& e, Catalogue& cat, const std::set<int>& bosses, std::vector<Job>& jobs, std::string& error) {
    std::string pattern = e.value("path", "");
    if (pattern.empty()) {
        error = e.value("_file", "") + ": an asset without \"path\"";
        return false;
    }
    std::string kind = e.value("kind", "image");
    Vars base;
    const json vars = e.value("vars", json::object());
    // Strings are taken without quotes and other values as their JSON text, so 3 becomes "3" and
    // true becomes "true".
    for (auto& [k, v] : vars.items()) base[k] = v.is_string() ? v.get<std::string>() : v.dump();
    std::vector<Vars> items;
    const json src = e.value("source", json::object());
    // A table gives one item per row; without one the entry gives a single item. Both paths start
    // from the recipe's own variables.
    if (src.contains("table")) {
        std::string table = src["table"].get<std::string>();
        int nameCol = src.value("name", -1), fileCol = src.value("file", -1);
        const json cols = src.value("cols", json::object());
        std::set<std::string> files;
        // Counts only the rows that are kept. A repeated file name is skipped before the
        // increment, so it leaves no gap in the colour sequence.
        int index = 0;
        for (const Row& row : cat.rows(table)) {
            Vars v = base;
            v["id"] = row.cols.empty() ? "" : row.cols[0];
            if (nameCol >= 0 && size_t(nameCol) < row.cols.size()) v["name"] = row.cols[size_t(nameCol)];
            // "cols": {"effect": 7} gives {effect} and {effect_head}, the text before the first ",".
            for (auto& [var, col] : cols.items()) {
                // A negative or non-integer column becomes the largest size_t, fails the bounds
                // test on the next line and yields an empty text.
                size_t c = col.is_number_unsigned() ? col.get<size_t>() : size_t(-1);
                std::string text = c < row.cols.size() ? row.cols[c] : "";
                v[var] = text;
                // "fire,3" gives "fire". Without a comma, find returns npos and substr keeps the
                // whole text.
                v[var + "_head"] = text.substr(0, text.find(','));
            }
            if (fileCol >= 0) {
                std::string f = size_t(fileCol) < row.cols.size() ? row.cols[size_t(fileCol)] : "";
                // Checked here so that the message can name the table row; the finished path is
                // checked again below, since the pattern and other variables also shape it.
                if (!safeRelative(f)) {
                    error =
                        "table " + table + " row " + v["id"] + ": file name \"" + f + "\" is not a plain relative name";
                    return false;
                }
                if (!files.insert(f).second) continue;  // one picture may serve several rows
                v["file"] = f;
                // The name without folder and extension: "units/12.png" gives "12".
                v["stem"] = fs::path(f).stem().string();
            }
            int id = std::atoi(v["id"].c_str());
            // This assignment replaces any "kind" variable of the recipe. Id 2001 is tested first,
            // so it is "treasure" even if it is also among the bosses.
            v["kind"] = id == 2001 ? "treasure" : bosses.count(id) ? "boss" : "monster";
            colourVars(v, index++);
            items.push_back(v);
        }
    } else {
        items.push_back(base);
        // The item is already in the list, so its recipe variables are present and take precedence
        // over the picked ones.
        colourVars(items.back(), e.value("index", 0));
    }
    // "each": [from, to] multiplies the items by a number n.
    if (e.contains("each")) {
        // Both ends are included: [1, 3] turns two table rows into six items, and a range whose
        // start exceeds its end leaves none.
        int from = e["each"][0].get<int>(), to = e["each"][1].get<int>();
        std::vector<Vars> more;
        for (auto& v : items)
            for (int n = from; n <= to; ++n) {
                Vars w = v;
                w["n"] = std::to_string(n);
                // A single item was already coloured from the entry's "index". Those picks are
                // erased, except names the recipe sets itself, so that n can choose new ones.
                // Items from a table keep their row's colours for every n.
                if (!src.contains("table")) {
                    for (const char* k : {"c1", "c2", "c3", "c4", "index", "v3", "v4", "v5"})
                        if (!base.count(k)) w.erase(k);
                    colourVars(w, n);
                }
                more.push_back(w);
            }
        items.swap(more);
    }
    for (auto& v : items) {
        // The key is left at its default because the whole job list is needed first.
        Job j{kind, substitute(pattern, v), e, v};
        if (!safeRelative(j.path)) {
            error = "recipe path \"" + j.path + "\" leaves the assets folder";
            return false;
        }
        jobs.push_back(std::move(j));
    }
    return true;
}

// Builds the outputs of one job and may run on several threads at once. The context is local, so a
// drawing error stays with its job, and only the const templates are shared. A wrongly typed
// recipe field throws, and the worker in main catches it.
bool runJob(const Job& j, const Recipes& R, const std::string& out, std::string& error) {
    const std::string dst = out + "/" + j.path;
    DrawContext ctx{&R.templates, j.vars, {}};
    if (j.kind == "image") {
        const json& size = j.recipe["size"];
        int w = size[0].get<int>(), h = size[1].get<int>();
        Canvas cv(w, h);
        // An entry without "layers" has its own "use" wrapped as a list of one layer, so
        // drawLayers receives the same form either way.
        json layers =
            j.recipe.contains("layers") ? j.recipe["layers"] : json::array({{{"use", j.recipe.value("use", "")}}});
        drawLayers(cv, layers, ctx);
        // Tested before anything is written, so a failed drawing leaves the previous file in
        // place.
        if (!ctx.error.empty()) {
            error = j.path + ": " + ctx.error;
            return false;
        }
        std::string ext = fs::path(j.path).extension().string();
        if (ext == ".jpg" || ext == ".jpeg") {
            std::vector<uint8_t> bytes;
            if (!encodeJpeg(w, h, cv.rgba(), 88, bytes) || !writeFileAtomic(dst, bytes.data(), bytes.size())) {
                error = j.path + ": cannot write";
                return false;
            }
            return true;
        }
        std::error_code ec;
        // writePng is handed a finished path, so the folder is made here; the JPEG branch leaves
        // that to writeFileAtomic.
        fs::create_directories(fs::path(dst).parent_path(), ec);
        if (!engine::writePng(dst, w, h, cv.rgba(), nullptr, engine::kPngCompact)) {
            error = j.path + ": cannot write";
            return false;
        }
        return true;
    }
    if (j.kind == "skeleton") {
        // The rig name may contain variables, so the rows of one table can select different rigs.
        std::string rigName = substitute(j.recipe.value("rig", ""), j.vars);
        if (!R.rigs.contains(rigName)) {
            error = j.path + ": unknown rig \"" + rigName + "\"";
            return false;
        }
        SkeletonFiles sf;
        // Only the file name is passed, without its folder, because the page is written beside the
        // atlas.
        std::string page = fs::path(j.path).filename().string() + ".png";
        // A false result and a message left in ctx.error both count as failure.
        if (!buildSkeleton(R.rigs[rigName], page, ctx, sf) || !ctx.error.empty()) {
            error = j.path + ": " + ctx.error;
            return false;
        }
        std::error_code ec;
        fs::create_directories(fs::path(dst).parent_path(), ec);
        // The three files are written one after another, so a failure can leave the earlier ones
        // replaced. main then returns without updating the manifest.
        if (!engine::writePng(dst + ".png", sf.pageW, sf.pageH, sf.page, nullptr, engine::kPngCompact) ||
            !writeText(dst + ".atlas", sf.atlas) || !writeText(dst + ".json", sf.json)) {
            error = j.path + ": cannot write";
            return false;
        }
        return true;
    }
    if (j.kind == "sound") {
        std::vector<float> pcm;
        std::vector<uint8_t> mp3;
        // The variant is the number n from "each", or 0 for a recipe without it: "each": [0, 3]
        // asks for variants 0 to 3 of one sound.
        int variant = j.vars.count("n") ? std::atoi(j.vars.at("n").c_str()) : 0;
        if (!synthesize(j.recipe, variant, pcm, error)) {
            error = j.path + ": " + error;
            return false;
        }
        if (!encodeMp3(pcm, j.recipe.value("kbps", 96), mp3) || !writeFileAtomic(dst, mp3.data(), mp3.size())) {
            error = j.path + ": cannot encode or write";
            return false;
        }
        return true;
    }
    if (j.kind == "copy") {
        std::string bytes;
        std::string from = j.recipe.value("from", "");
        if (!readFile(from, bytes)) {
            error = j.path + ": cannot read " + from;
            return false;
        }
        // The comma expression sets the message and yields false, and it runs only when the write
        // failed.
        return writeFileAtomic(dst, bytes.data(), bytes.size()) || (error = j.path + ": cannot write", false);
    }
    error = j.path + ": unknown kind \"" + j.kind + "\"";
    return false;
}

// The files a job leaves behind (all must exist for it to count as done).
std::vector<std::string> outputsOf(const Job& j) {
    if (j.kind == "skeleton") return {j.path + ".json", j.path + ".atlas", j.path + ".png"};
    return {j.path};
}

// Returns the exit code 2 so that callers can return its result directly; --help ignores it and
// exits with 0.
int usage(const char* msg) {
    if (msg) std::cerr << "tb_assetgen: " << msg << "\n";
    std::cerr << "usage: tb_assetgen --recipes DIR --database FILE --out DIR [--jobs N] [--force]\n";
    return 2;
}

}  // namespace

// The stages depend on their order: recipes are expanded and checked against the required paths,
// then hashed, drawn, recorded in the manifest and checked on disk. Exit codes are 0 for success,
// 1 for a failed build and 2 for wrong arguments.
int main(int argc, char** argv) {
    std::string recipesDir, dbPath, outDir;
    int threads = 4;
    bool force = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Consumes the following argument. At the end of the line it gives an empty string, which
        // for the three path options is then reported as a missing argument.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (a == "--recipes") recipesDir = next();
        else if (a == "--database") dbPath = next();
        else if (a == "--out") outDir = next();
        else if (a == "--jobs") threads = std::clamp(std::atoi(next().c_str()), 1, 64);
        else if (a == "--force") force = true;
        else if (a == "--help" || a == "-h") {
            usage(nullptr);
            return 0;
        } else return usage(("unknown argument " + a).c_str());
    }
    if (recipesDir.empty() || dbPath.empty() || outDir.empty()) return usage("missing argument");

    std::string error;
    Recipes R;
    if (!loadRecipes(recipesDir, R, error)) {
        std::cerr << "tb_assetgen: " << error << "\n";
        return 1;
    }
    Catalogue cat;
    if (!cat.open(dbPath, error)) {
        std::cerr << "tb_assetgen: " << error << "\n";
        return 1;
    }
    std::string regular = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";
    std::string bold = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf";
    // The bold file is given for both weights, so captions asking for the regular one use it too.
    // This must come before the workers start drawing text.
    if (!Text::init(bold, bold)) {
        std::cerr << "tb_assetgen: cannot load the caption font " << bold << "\n";
        return 1;
    }
    (void)regular;

    std::vector<int> bossList = cat.bossIds();
    std::set<int> bosses(bossList.begin(), bossList.end());
    std::vector<Job> jobs;
    for (const json& e : R.entries) {
        bool ok = false;
        try {
            ok = expand(e, cat, bosses, jobs, error);
        } catch (const std::exception& ex) {
            error = e.value("_file", "") + ": bad recipe for " + e.value("path", "?") + ": " + ex.what();
        }
        if (!ok) {
            std::cerr << "tb_assetgen: " << error << "\n";
            return 1;
        }
    }

    // Every path the game can ask for needs a recipe: check before drawing.
    std::set<std::string> planned;
    for (const Job& j : jobs)
        for (const auto& o : outputsOf(j)) planned.insert(o);
    std::vector<Required> required = requiredAssets(cat);
    int missing = 0;
    for (const Required& r : required) {
        // A required asset with animations is a skeleton, whose path has no extension. Probing its
        // .json is enough, since outputsOf plans its three files together.
        bool skeleton = !r.animations.empty();
        std::string probe = skeleton ? r.path + ".json" : r.path;
        if (!planned.count(probe)) {
            // Prints the first 40 gaps but counts them all for the summary.
            if (missing++ < 40)
                std::cerr << "tb_assetgen: no recipe for " << probe << " (" << r.reason << "); add one under "
                          << recipesDir << "\n";
        }
    }
    // Stopping here also means that missing is 0 from now on, so the final check can reuse the
    // counter.
    if (missing) {
        std::cerr << "tb_assetgen: " << missing << " asset path(s) the game can ask for have no recipe\n";
        return 1;
    }

    // Incremental: a job is skipped when its key matches the manifest and its
    // outputs exist.
    // The generator's own bytes are part of every key: a rebuilt generator
    // redraws everything, so drawing-code changes never leave stale files.
    std::string self;
    readFile("/proc/self/exe", self);
    // Templates and rigs are hashed as a whole, so changing one of them redraws every asset, not
    // only those that use it.
    std::string templHash =
        std::to_string(fnv(R.templates.dump())) + std::to_string(fnv(R.rigs.dump())) + std::to_string(fnv(self));
    for (Job& j : jobs) {
        json vars(j.vars);
        json rec = j.recipe;
        rec.erase("_file");
        // JSON objects are dumped with sorted keys, so reordering the fields of a recipe does not
        // change its key.
        j.key = fnv(std::string(kGeneratorVersion) + rec.dump() + vars.dump() + templHash);
    }
    std::string manifestPath = outDir + "/.assetgen-manifest.json";
    json manifest = json::object();
    {
        std::string text;
        // With --force, or with a missing or damaged manifest, the object stays empty and every
        // job counts as changed.
        if (!force && readFile(manifestPath, text)) {
            manifest = json::parse(text, nullptr, false);
            if (!manifest.is_object()) manifest = json::object();
        }
    }
    std::vector<const Job*> todo;
    for (const Job& j : jobs) {
        bool fresh = manifest.contains(j.path) && manifest[j.path].is_string() &&
                     manifest[j.path].get<std::string>() == std::to_string(j.key);
        for (const auto& o : outputsOf(j)) fresh = fresh && fs::exists(outDir + "/" + o);
        // These pointers lead into jobs, which must not grow or be reordered until the workers
        // have finished.
        if (!fresh) todo.push_back(&j);
    }

    std::atomic<size_t> next{0};
    std::mutex mu;
    std::vector<std::string> errors;
    auto worker = [&]() {
        // The atomic increment hands each index to exactly one worker. Every worker stops at its
        // first index past the end, so 10 jobs on 4 threads leave next at 14.
        for (size_t i; (i = next++) < todo.size();) {
            std::string err;
            bool ok = false;
            // An exception leaving a thread function would end the whole process, so it is turned
            // into an error of this one job.
            try {
                ok = runJob(*todo[i], R, outDir, err);
            } catch (const std::exception& ex) {
                // A recipe field of the wrong type: name the asset, not just the JSON error.
                err = todo[i]->path + " (" + todo[i]->recipe.value("_file", "") + "): bad recipe: " + ex.what();
            }
            if (!ok) {
                std::lock_guard<std::mutex> lock(mu);
                errors.push_back(err);
            }
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) pool.emplace_back(worker);
    // All workers must have ended before errors is read below without the lock.
    for (auto& t : pool) t.join();
    if (!errors.empty()) {
        // Errors arrive in the order the threads finish; sorting makes the output repeatable.
        std::sort(errors.begin(), errors.end());
        for (const auto& e : errors) std::cerr << "tb_assetgen: " << e << "\n";
        return 1;
    }

    // Built anew from the current jobs, so assets whose recipes were removed drop out. It is
    // written only when every job succeeded; after a failed run the old manifest stays and the
    // changed jobs are tried again.
    json newManifest = json::object();
    for (const Job& j : jobs) newManifest[j.path] = std::to_string(j.key);
    if (!writeText(manifestPath, newManifest.dump(1))) {
        std::cerr << "tb_assetgen: cannot write " << manifestPath << "\n";
        return 1;
    }

    // Final check on disk: every required file, and every animation asked of a skeleton.
    for (const Required& r : required) {
        if (r.animations.empty()) {
            if (!fs::exists(outDir + "/" + r.path)) {
                std::cerr << "tb_assetgen: " << r.path << " was not produced\n";
                ++missing;
            }
            continue;
        }
        std::string text;
        json doc;
        // If the file cannot be read or parsed, doc is not an object, and the loop below reports
        // each wanted animation as lacking.
        if (readFile(outDir + "/" + r.path + ".json", text)) doc = json::parse(text, nullptr, false);
        for (const auto& a : r.animations)
            if (!doc.is_object() || !doc.contains("animations") || !doc["animations"].contains(a)) {
                std::cerr << "tb_assetgen: skeleton " << r.path << " lacks the animation \"" << a << "\" (" << r.reason
                          << ")\n";
                ++missing;
            }
    }
    if (missing) return 1;
    std::cout << "tb_assetgen: " << jobs.size() << " assets, " << todo.size() << " drawn, " << jobs.size() - todo.size()
              << " unchanged\n";
    return 0;
}
