// tb_skeleton_sheet PAGE.png FONT.ttf OUT.png: a contact sheet of small
// skeletons, one per feature of the runtime (weighted meshes with deform
// keys, two-bone IK, path and transform constraints, clipping, two-colour
// tint, curves of the newer format, sequences), posed by the engine and drawn
// by the SDL software renderer over the hero's art page. Bones are drawn as
// thin lines, constraint targets as small squares.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/Png.h"
#include "engine/SkeletonData.h"
#include "engine/SkeletonPose.h"
#include "engine/sdl/Screenshot.h"
#include "engine/sdl/SdlRenderer.h"

using namespace engine;

namespace {

// The hero page's regions, and three of them again as a numbered sequence.
const char* kAtlas = R"(
PAGE
size: 256,1024
armL
  xy: 186, 406
  size: 44, 110
body
  xy: 54, 2
  size: 150, 170
fx
  xy: 2, 244
  size: 160, 160
head
  xy: 54, 406
  size: 130, 140
weapon
  xy: 2, 2
  size: 50, 240
w01
  xy: 54, 406
  size: 130, 140
w02
  xy: 54, 2
  size: 150, 170
w03
  xy: 2, 244
  size: 160, 160
)";

// One pose of a cell's skeleton. dx is in skeleton units, before the cell's fitting scale is
// applied.
struct Shot {
    const char* animation;  // null: the setup pose
    float time, dx;         // when, and how far right of the first shot
    // Null makes posed select the skin with the empty name.
    const char* skin = nullptr;
};

// One panel of the sheet: a skeleton given as JSON text, and the poses of it that are drawn side
// by side at one common scale.
struct Cell {
    const char* caption;
    std::string json;
    std::vector<Shot> shots;
    std::vector<std::string> marks;  // bones drawn as squares (targets)
};

// The order of the list sets the place in the sheet: four cells to a row, starting at the top
// left.
std::vector<Cell> cells() {
    std::vector<Cell> out;
    // The sword as a 2 x 5 mesh: its lower rows on bone a, its upper rows on
    // b, the middle row half on each; b turns 40 degrees and a deform key
    // pulls the tip sideways.
    out.push_back({"weighted mesh, deform keys",
                   R"({"bones": [{"name": "root"}, {"name": "a", "parent": "root", "rotation": 90, "length": 120},
          {"name": "b", "parent": "a", "x": 120, "length": 120}],
        "slots": [{"name": "s", "bone": "root", "attachment": "weapon"}],
        "skins": [{"name": "default", "attachments": {"s": {"weapon": {"type": "mesh",
          "uvs": [0, 1, 1, 1, 0, 0.75, 1, 0.75, 0, 0.5, 1, 0.5, 0, 0.25, 1, 0.25, 0, 0, 1, 0],
          "triangles": [0, 1, 2, 1, 3, 2, 2, 3, 4, 3, 5, 4, 4, 5, 6, 5, 7, 6, 6, 7, 8, 7, 9, 8],
          "vertices": [1, 1, 0, 25, 1,  1, 1, 0, -25, 1,  1, 1, 60, 25, 1,  1, 1, 60, -25, 1,
                       2, 1, 120, 25, 0.5, 2, 0, 25, 0.5,  2, 1, 120, -25, 0.5, 2, 0, -25, 0.5,
                       1, 2, 60, 25, 1,  1, 2, 60, -25, 1,  1, 2, 120, 25, 1,  1, 2, 120, -25, 1]}}}}],
        "animations": {"bend": {"bones": {"b": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 40}]}},
          "deform": {"default": {"s": {"weapon": [{"time": 0}, {"time": 1, "offset": 20, "vertices": [0, 40, 0, 40]}]}}}}}})",
                   {{nullptr, 0, 0}, {"bend", 0.5f, 120}, {"bend", 1, 260}},
                   {}});
    // Two arms reaching one target: bending each way.
    const std::string arm = R"("skins": [{"name": "default", "attachments": {
          "u": {"armL": {"x": 50, "rotation": -90, "width": 44, "height": 110}},
          "l": {"armL": {"x": 50, "rotation": -90, "width": 44, "height": 110}}}}])";
    // The target lies at (120, 110), about 163 units from the shoulder, while the two bones
    // together reach 200. The arm therefore has to bend, and the two bend directions put the elbow
    // on opposite sides.
    out.push_back({"two-bone IK, bend + and -",
                   R"({"bones": [{"name": "root"}, {"name": "upper", "parent": "root", "length": 100},
          {"name": "lower", "parent": "upper", "x": 100, "length": 100},
          {"name": "target", "parent": "root", "x": 120, "y": 110}],
        "ik": [{"name": "reach", "bones": ["upper", "lower"], "target": "target"}],
        "slots": [{"name": "u", "bone": "upper", "attachment": "armL"}, {"name": "l", "bone": "lower", "attachment": "armL"}],
        )" + arm + R"(,
        "animations": {"minus": {"ik": {"reach": [{"bendPositive": false}]}}}})",
                   {{nullptr, 0, 0}, {"minus", 0, 220}},
                   {"target"}});
    // Five swords ridden along an S-shaped path, turned to its tangent.
    std::string riders, riderSlots, riderSkins, riderNames;
    // Each turn adds one rider's bone, slot, attachment and name to four JSON fragments, which are
    // pasted into the skeleton below.
    for (int i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i);
        // This fragment always starts with a comma because the root bone stands before it. The
        // other three begin their own lists, so they leave the comma out for the first rider.
        riders += R"(, {"name": "r)" + n + R"(", "parent": "root", "length": 60})";
        riderSlots += std::string(i ? ", " : "") + R"({"name": "s)" + n + R"(", "bone": "r)" + n +
                      R"(", "attachment": "weapon"})";
        riderSkins += std::string(i ? ", " : "") + R"("s)" + n +
                      R"(": {"weapon": {"x": 30, "rotation": -90, "width": 25, "height": 120}})";
        riderNames += std::string(i ? ", " : "") + "\"r" + n + "\"";
    }
    // The nine points are three knots, each between its two handles: (0, 0), (150, 150) and (300,
    // 0). With position 0.02 and spacing 0.24 the riders sit at 0.02, 0.26, 0.50, 0.74 and 0.98 of
    // the path, so all five stay on it.
    out.push_back({"path constraint, tangent",
                   R"({"bones": [{"name": "root"})" + riders + R"(],
        "slots": [)" + riderSlots +
                       R"(, {"name": "rail", "bone": "root", "attachment": "rail"}],
        "skins": [{"name": "default", "attachments": {)" +
                       riderSkins + R"(, "rail": {"rail": {"type": "path", "vertexCount": 9,
          "vertices": [-100, 0, 0, 0, 100, 0, 60, 150, 150, 150, 240, 150, 200, 0, 300, 0, 400, 0]}}}}],
        "path": [{"name": "ride", "bones": [)" +
                       riderNames + R"(], "target": "rail", "spacingMode": "percent", "spacing": 0.24,
          "position": 0.02}]})",
                   {{nullptr, 0, 0}},
                   {}});
    // The head follows a turned, enlarged target: fully, and half way.
    out.push_back({"transform constraint, mix 1 and 0.5",
                   R"({"bones": [{"name": "root"}, {"name": "h", "parent": "root"},
          {"name": "t", "parent": "root", "x": 120, "y": 60, "rotation": 30, "scaleX": 1.4, "scaleY": 1.4}],
        "transform": [{"name": "follow", "bones": ["h"], "target": "t"}],
        "slots": [{"name": "s", "bone": "h", "attachment": "head"}],
        "skins": [{"name": "default", "attachments": {"s": {"head": {"width": 130, "height": 140}}}}],
        "animations": {"half": {"transform": {"follow": [{"rotateMix": 0.5, "translateMix": 0.5, "scaleMix": 0.5, "shearMix": 0.5}]}}}})",
                   {{nullptr, 0, 0}, {"half", 0, 260}},
                   {"t"}});
    // An L-shaped clip over the body: only the L is drawn.
    out.push_back({"clipping (L-shaped clip)",
                   R"({"bones": [{"name": "root"}],
        "slots": [{"name": "clip", "bone": "root", "attachment": "clip"}, {"name": "s", "bone": "root", "attachment": "body"}],
        "skins": [{"name": "default", "attachments": {
          "clip": {"clip": {"type": "clipping", "end": "s", "vertexCount": 6,
                            "vertices": [-80, -90, 80, -90, 80, 0, 0, 0, 0, 90, -80, 90]}},
          "s": {"body": {"width": 150, "height": 170}}}}]})",
                   {{nullptr, 0, 0}},
                   {}});
    // The head's black outlines and eyes turned to red, then keyed to blue.
    out.push_back(
        {"two-colour tint: none, dark red, keyed to blue",
         R"({"bones": [{"name": "root"}, {"name": "b", "parent": "root", "x": 150}, {"name": "c", "parent": "root", "x": 300}],
        "slots": [{"name": "plain", "bone": "root", "attachment": "head"},
                  {"name": "red", "bone": "b", "attachment": "head", "dark": "e00000"},
                  {"name": "blue", "bone": "c", "attachment": "head", "dark": "e00000"}],
        "skins": [{"name": "default", "attachments": {"plain": {"head": {"width": 130, "height": 140}},
          "red": {"head": {"width": 130, "height": 140}}, "blue": {"head": {"width": 130, "height": 140}}}}],
        "animations": {"shift": {"slots": {"blue": {"twoColor": [{"light": "ffffffff", "dark": "e00000"},
          {"time": 1, "light": "ffffffff", "dark": "2040ff"}]}}}}})",
         {{"shift", 1, 0}},
         {}});
    // A 4.x curve that overshoots: the sword at six times, 0.2 s apart.
    std::vector<Shot> times;
    // Gives times 0 to 1 s and offsets 0 to 350, so the six swords fan out from left to right.
    for (int i = 0; i < 6; ++i) times.push_back({"swing", float(i) * 0.2f, float(i) * 70});
    // Both handles have the value 130 while the keys are 0 and 90. Halfway along the curve the
    // angle is 0.375 * 130 + 0.375 * 130 + 0.125 * 90 = 108.75 degrees, so the sword swings past
    // its final angle and comes back.
    out.push_back(
        {"4.x bezier (overshoot) at 0, 0.2 ... 1 s",
         R"({"skeleton": {"spine": "4.2.0"}, "bones": [{"name": "root"}, {"name": "b", "parent": "root", "length": 120}],
        "slots": [{"name": "s", "bone": "b", "attachment": "weapon"}],
        "skins": [{"name": "default", "attachments": {"s": {"weapon": {"x": 60, "rotation": -90, "width": 30, "height": 140}}}}],
        "animations": {"swing": {"bones": {"b": {"rotate": [{"value": 0, "curve": [0.333, 130, 0.667, 130]},
          {"time": 1, "value": 90}]}}}}})",
         times,
         {}});
    // Three numbered images shown in turn.
    out.push_back({"sequence w01..w03, frames at 0, 0.1, 0.2 s",
                   R"({"skeleton": {"spine": "4.2.0"}, "bones": [{"name": "root"}],
        "slots": [{"name": "s", "bone": "root", "attachment": "w"}],
        "skins": [{"name": "default", "attachments": {"s": {"w": {"width": 150, "height": 150,
          "sequence": {"count": 3, "digits": 2}}}}}],
        "events": {"end": {}},
        "animations": {"show": {"attachments": {"default": {"s": {"w": {"sequence": [{"mode": "loop", "delay": 0.1}]}}}},
          "events": [{"time": 1, "name": "end"}]}}})",
                   {{"show", 0, 0}, {"show", 0.1f, 170}, {"show", 0.2f, 340}},
                   {}});
    return out;
}

// Puts the pose into the state of one shot. The reset comes first because one pose object serves
// all shots of a cell, and without it the keys of the previous shot would remain. World transforms
// come last, since the bounds and the drawing depend on them.
void posed(SkeletonPose& pose, const SkeletonData& data, const Shot& shot) {
    pose.setToSetupPose();
    pose.setSkin(shot.skin ? shot.skin : "");
    // at throws for a name the skeleton does not define, so a shot must name an animation of its
    // own cell.
    if (shot.animation) pose.apply(data.animations.at(shot.animation), shot.time);
    pose.updateWorldTransform();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: tb_skeleton_sheet PAGE.png FONT.ttf OUT.png\n");
        return 2;
    }
    const std::string page = argv[1], font = argv[2], outPath = argv[3];
    std::string atlasText = kAtlas;
    // The atlas names its page without a folder. For "art/hero.png" this inserts "hero.png" and
    // the next line yields "art/"; without a slash, rfind returns npos, adding 1 wraps to 0, and
    // the whole argument is the name.
    atlasText.replace(atlasText.find("PAGE"), 4, page.substr(page.rfind('/') + 1));
    const std::string folder = page.substr(0, page.rfind('/') + 1);
    constexpr int kColumns = 4, kCellW = 360, kCellH = 320, kCaption = 34;
    const std::vector<Cell> all = cells();
    // Rounds up, so 8 cells need 2 rows and a ninth would open a third.
    const int rows = int((all.size() + kColumns - 1) / kColumns);
    std::string error;
    auto canvas = OffscreenCanvas::create(kColumns * kCellW, rows * kCellH, &error);
    if (!canvas) {
        std::fprintf(stderr, "tb_skeleton_sheet: %s\n", error.c_str());
        return 1;
    }
    SdlRenderer* r = canvas->renderer();
    FrameInfo frame;
    // Design size and frame size are equal, so the positions computed below are pixels of the
    // canvas.
    frame.designSize = frame.frameSize = Size(float(canvas->width()), float(canvas->height()));
    frame.clearColor = Color4B(52, 56, 64, 255);
    r->beginFrame(frame);
    for (size_t i = 0; i < all.size(); ++i) {
        const Cell& cell = all[i];
        SkeletonData data;
        // Every cell parses its own skeleton and the same atlas text into fresh data, so nothing
        // carries over between cells. Either failure ends the run without an output file.
        if (!parseSkeletonJson(cell.json, 1, data, error) || !parseAtlas(atlasText, folder, data.atlas, error)) {
            std::fprintf(stderr, "tb_skeleton_sheet: %s: %s\n", cell.caption, error.c_str());
            return 1;
        }
        // Features the parser reports as unsupported are printed but do not stop the sheet.
        for (const auto& line : data.unsupported) std::fprintf(stderr, "%s: %s\n", cell.caption, line.c_str());
        SkeletonPose pose(data);
        // The box of every shot, side by side, fitted into the cell.
        Rect box;
        // The first box replaces the default one instead of being joined with it; otherwise the
        // origin would be part of every box and could push the content off centre.
        bool first = true;
        for (const Shot& s : cell.shots) {
            posed(pose, data, s);
            // The bounds are widened below by a 1 x 1 box at each marked bone, so a target lying
            // outside the art still falls inside the cell.
            Rect b = pose.bounds();
            for (const std::string& m : cell.marks)
                for (size_t bi = 0; bi < data.bones.size(); ++bi)
                    if (data.bones[bi].name == m)
                        b = b.unionWithRect(Rect(pose.bones()[bi].world.tx, pose.bones()[bi].world.ty, 1, 1));
            // The offset is applied to the box and not to the skeleton, just as the drawing pass
            // applies it in its transform. The two must agree or the shots would leave the fitted
            // area.
            b.origin.x += s.dx;
            box = first ? b : box.unionWithRect(b);
            first = false;
        }
        // y grows upwards, so the first row gets the highest offset: with 8 cells, cell 0 starts
        // at (0, 320) and cell 5 at (360, 0).
        const float cx = float(int(i) % kColumns) * kCellW, cy = float(rows - 1 - int(i) / kColumns) * kCellH;
        // Leaves 330 x 262 pixels of the 360 x 320 cell for the skeletons, after the margins and
        // the caption strip.
        const float availW = kCellW - 30, availH = kCellH - kCaption - 24;
        // The smaller ratio fits both directions and keeps the proportions: a box of 660 x 262
        // gives min(0.5, 1) = 0.5. The lower limit of 1 prevents a division by zero for an empty
        // box.
        const float scale = std::min(availW / std::max(box.size.width, 1.0f), availH / std::max(box.size.height, 1.0f));
        // Centres the box and cancels its own origin. With a scale of 1, a box from x = -50 and
        // 300 wide gives cx + 30 + 50, so its left edge lands at cx + 30.
        const float ox = cx + (kCellW - box.size.width * scale) / 2 - box.origin.x * scale;
        // The same centring vertically, within the space above the caption strip at the bottom of
        // the cell.
        const float oy = cy + kCaption + (availH + 12 - box.size.height * scale) / 2 - box.origin.y * scale;
        RectCommand panel;
        panel.rect = Rect(cx + 6, cy + 6, kCellW - 12, kCellH - 12);
        panel.color = Color4B(70, 75, 86, 255);
        // Drawn before the shots, because later commands cover earlier ones.
        r->fillRect(panel);
        for (const Shot& s : cell.shots) {
            // The shot has to be posed again: after the measuring loop the pose holds only the
            // last shot.
            posed(pose, data, s);
            // dx is multiplied by the scale because it is measured in skeleton units, whereas ox
            // and oy are already pixels.
            const AffineTransform toWorld{scale, 0, 0, scale, ox + s.dx * scale, oy};
            pose.draw(*r, toWorld, 255, Color3B(255, 255, 255));
            // Runs after the skeleton is drawn, so the bone lines and squares lie on top of the
            // art.
            for (size_t bi = 0; bi < data.bones.size(); ++bi) {
                const auto& bone = pose.bones()[bi];
                RectCommand line;
                // Places the rectangle in the bone's own space, where the bone runs along the x
                // axis, so the line follows its rotation.
                line.transform = bone.world.then(toWorld);
                const bool mark =
                    std::find(cell.marks.begin(), cell.marks.end(), data.bones[bi].name) != cell.marks.end();
                if (mark) {
                    // A mark takes only the bone's position. Leaving out rotation and scale keeps
                    // it an upright square of 10 pixels in every cell.
                    line.transform = AffineTransform{1,
                                                     0,
                                                     0,
                                                     1,
                                                     toWorld.apply({bone.world.tx, bone.world.ty}).x,
                                                     toWorld.apply({bone.world.tx, bone.world.ty}).y};
                    line.rect = Rect(-5, -5, 10, 10);
                    line.color = Color4B(255, 80, 80, 255);
                } else if (data.bones[bi].length > 0) {
                    // Dividing by the scale cancels the fitting, so the line is 3 pixels thick
                    // whatever the cell's scale, unless the bone is scaled itself. The length
                    // stays in bone units and shrinks with the skeleton.
                    line.rect = Rect(0, -1.5f / scale, data.bones[bi].length, 3 / scale);
                    line.color = Color4B(120, 230, 255, 200);
                } else {
                    // An unmarked bone without a length, such as the root, has no extent to show.
                    continue;
                }
                r->fillRect(line);
            }
        }
        TextCommand caption;
        caption.text = cell.caption;
        caption.fontFile = font;
        caption.fontSize = 17;
        // The box is 340 pixels wide and starts 10 pixels inside the cell, so the centred caption
        // is centred in the cell too.
        caption.box = Size(kCellW - 20, kCaption);
        caption.hAlign = TextHAlignment::CENTER;
        caption.vAlign = TextVAlignment::CENTER;
        caption.color = Color4B(235, 235, 235, 255);
        caption.transform = AffineTransform{1, 0, 0, 1, cx + 10, cy + 8};
        r->drawText(caption);
    }
    // The frame has to be closed before its pixels are read back below.
    r->endFrame();
    Capture shot;
    // The file is written only if the read succeeded; both failures share one message and exit
    // code 1.
    if (!canvas->read(shot) || !writePng(outPath, shot.width, shot.height, shot.rgba)) {
        std::fprintf(stderr, "tb_skeleton_sheet: cannot write %s\n", outPath.c_str());
        return 1;
    }
    std::printf("wrote %s (%d x %d)\n", outPath.c_str(), shot.width, shot.height);
    return 0;
}
