/*
 * Builds node trees from JSON layouts and checks the result, the handler bindings and the problems
 * reported for bad input. A layout is checked against two things passed in by the caller: the
 * registered handlers, with the kind of argument each takes, and a test for which sprite names
 * exist. Validation only returns problems, whereas loading logs them and builds nothing if there
 * are any. The sample layout and the shipped ones use the built atlas; small layouts written
 * inline use a one-name sprite check. The last tests scan the shipped files themselves, with no
 * scene.
 */
#include "engine/ui/Layout.h"

#include <gmock/gmock.h>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "engine/Log.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Ui.h"
#include "ui/GameHandlers.h"
#include "ui/SceneContext.h"

namespace ui_test {
namespace {

namespace fs = std::filesystem;

// Layouts are read from the source tree but the atlas from the build tree, so the atlas has to be
// built before these tests run.
const fs::path kUiDir = fs::path(PLINKWHIRL_SOURCE_DATA_DIR) / "ui";
const fs::path kSample = kUiDir / "samples" / "sample_popup.json";

/// The built atlas, so that layouts are checked against the sprites the game ships.
const SpriteLibrary& ShippedSprites() {
  // Function statics load the atlas once, at the first call. The expectation below runs at every
  // call, so each test that relies on a missing atlas fails, not just the first.
  static SpriteLibrary library;
  static bool loaded = library.Load(fs::path(PLINKWHIRL_BINARY_DIR) / "data" / "atlas");
  EXPECT_TRUE(loaded);
  return library;
}

/// A few handlers of each kind, recording their calls, for the sample layout.
struct SampleHandlers {
  // The three handlers cover the different signatures: sender and text, an int, and nothing. They
  // capture this, so the object must stay where it was constructed; the fixture holds it as a
  // member.
  SampleHandlers() {
    handlers.Add("OnButton_Main_Close", [this](Node& sender, const std::string& window) {
      calls.push_back({"OnButton_Main_Close", window});
      senders.push_back(&sender);
    });
    handlers.Add("OnButton_Main_Settings_Toggle", [this](int arg) {
      calls.push_back({"OnButton_Main_Settings_Toggle", arg});
    });
    handlers.Add("OnButton_Main_Quit", [this] { calls.push_back({"OnButton_Main_Quit", {}}); });
  }
  LayoutHandlers handlers;
  // One entry per call, in call order. A handler that takes no argument records an empty Arg.
  std::vector<std::pair<std::string, LayoutHandlers::Arg>> calls;
  // Filled only by the close handler, the one here that asks for its sender.
  std::vector<Node*> senders;
};

class LayoutTest : public UiFixture {
 protected:
  Node& LoadSample() {
    Node* root = LoadLayout(kSample, *canvasNode, game.handlers, SpritesOf(ShippedSprites()));
    EXPECT_NE(root, nullptr);
    // A frame runs so that sizes worked out per frame are settled before a test reads them.
    engine.Step();
    return *root;
  }
  // Looks a component up by node path and names the path on failure, which tells apart the many
  // lookups of one test. An empty path means the root itself. The checks are EXPECT_ because
  // ASSERT_ can only be used in a function that returns void.
  template <class T>
  T& On(Node& root, const char* path) {
    Node* node = root.Find(path);
    EXPECT_NE(node, nullptr) << path;
    T* component = node ? node->GetComponent<T>() : nullptr;
    EXPECT_NE(component, nullptr) << path;
    return *component;
  }

  SampleHandlers game;
};

TEST_F(LayoutTest, SampleBuildsEveryComponentKindAsWritten) {
  Node& root = LoadSample();
  EXPECT_EQ(root.name, "SamplePopup");
  EXPECT_EQ(root.Parent(), canvasNode);
  // The root is stretched over the whole 720x1280 canvas, whose origin is in the middle.
  ExpectRectNear(InCanvas(root), {-360, -640, 720, 1280});

  auto& canvas = On<Canvas>(root, "");
  EXPECT_EQ(canvas.sortingOrder, 10);
  EXPECT_TRUE(canvas.overrideSorting);
  EXPECT_FLOAT_EQ(On<CanvasGroup>(root, "").alpha, 0.5f);

  auto& dim = On<Image>(root, "Dim");
  EXPECT_EQ(dim.SpriteName(), "White");
  // Alpha 0x99 is 153, so 153 / 255 = 0.6 over black.
  EXPECT_EQ(dim.color, (Color{0, 0, 0, 0x99 / 255.f}));
  EXPECT_EQ(On<Image>(root, "Panel").type, ImageType::Sliced);

  auto& title = On<Text>(root, "Panel/Title");
  EXPECT_EQ(title.GetText(), "Settings");
  EXPECT_EQ(On<LocalizeKey>(root, "Panel/Title").key, "Settings_Title");
  EXPECT_FLOAT_EQ(title.fontSize, 48);
  EXPECT_TRUE(title.bestFit);
  EXPECT_FLOAT_EQ(title.minFontSize, 30);
  EXPECT_EQ(title.alignment, TextAlign::MiddleCenter);
  EXPECT_FALSE(title.wrap);
  EXPECT_FALSE(title.richText);
  EXPECT_FALSE(title.raycastTarget);
  ExpectRectNear(InCanvas(*root.Find("Panel/Title")), {-280, 300, 560, 80});

  Node& close = *root.Find("Panel/Close");
  EXPECT_FLOAT_EQ(close.LocalRotation(), 45);
  EXPECT_EQ(close.LocalScale(), (Vec2{0.9f, 0.9f}));
  EXPECT_EQ(close.Rect()->AnchoredPosition(), (Vec2{-40, -40}));
  // Find also reaches inactive nodes, and ActiveSelf reads the node's own flag. The tests below
  // rely on both to switch this button on.
  EXPECT_FALSE(root.Find("Panel/Hidden")->ActiveSelf());
  EXPECT_FALSE(On<Button>(root, "Panel/Hidden").interactable);

  auto& gauge = On<Image>(root, "Panel/Gauge");
  EXPECT_EQ(gauge.type, ImageType::Filled);
  EXPECT_EQ(gauge.fillMethod, FillMethod::Vertical);
  EXPECT_EQ(gauge.fillOrigin, 1);
  EXPECT_FLOAT_EQ(gauge.fillAmount, 0.25f);
  EXPECT_TRUE(gauge.preserveAspect);

  auto& list = On<ScrollRect>(root, "Panel/List");
  // The file refers to other nodes by path; after loading, the component points straight at the
  // rects of those nodes.
  EXPECT_EQ(list.content, root.Find("Panel/List/Viewport/Content")->Rect());
  EXPECT_EQ(list.viewport, root.Find("Panel/List/Viewport")->Rect());
  EXPECT_FALSE(list.horizontal);
  EXPECT_EQ(list.movementType, MovementType::Clamped);
  EXPECT_FLOAT_EQ(list.elasticity, 0.2f);
  EXPECT_FALSE(list.inertia);
  EXPECT_FLOAT_EQ(list.decelerationRate, 0.5f);
  EXPECT_FLOAT_EQ(list.scrollSensitivity, 20);
  EXPECT_NE(root.Find("Panel/List/Viewport")->GetComponent<RectMask>(), nullptr);
  auto& bar = On<Scrollbar>(root, "Panel/List/Bar");
  EXPECT_EQ(bar.direction, SlideDirection::BottomToTop);
  EXPECT_EQ(bar.handleRect, root.Find("Panel/List/Bar/Handle")->Rect());
  EXPECT_NEAR(bar.Size(), 0.5f, 1e-4f);  // linked: the visible share of the content

  auto& grid = On<GridLayout>(root, "Panel/List/Viewport/Content");
  EXPECT_EQ(grid.cellSize, (Vec2{100, 100}));
  EXPECT_EQ(grid.spacing, (Vec2{10, 10}));
  EXPECT_FLOAT_EQ(grid.padding.top, 10);
  EXPECT_EQ(grid.childAlignment, TextAlign::UpperCenter);
  EXPECT_EQ(grid.constraint, GridConstraint::FixedColumnCount);
  EXPECT_EQ(grid.constraintCount, 4);

  auto& name = On<InputField>(root, "Panel/PlayerName");
  EXPECT_EQ(name.textComponent, &On<Text>(root, "Panel/PlayerName/Label"));
  EXPECT_EQ(name.placeholder, root.Find("Panel/PlayerName/Hint"));
  EXPECT_EQ(name.characterLimit, 12);
  // The initial text has to reach the label and hide the hint, just as typed text does.
  EXPECT_EQ(name.GetText(), "Pip");
  EXPECT_EQ(name.textComponent->GetText(), "Pip");
  EXPECT_FALSE(name.placeholder->ActiveSelf());
}

TEST_F(LayoutTest, ControlsCallTheirHandlersAndButtonsCarryTheirBinding) {
  Node& root = LoadSample();
  On<Button>(root, "Panel/Close").Invoke();
  On<Button>(root, "Panel/Vibration").Invoke();
  using Call = std::pair<std::string, LayoutHandlers::Arg>;
  // Calls are compared in order and with their arguments: Close passes the text "main" on, and the
  // toggle the int 2.
  EXPECT_EQ(game.calls, (std::vector<Call>{{"OnButton_Main_Close", "main"},
                                           {"OnButton_Main_Settings_Toggle", 2}}));
  EXPECT_EQ(game.senders, (std::vector<Node*>{root.Find("Panel/Close")}));
  // The handler's name and argument stay readable on the button after loading, so it can be
  // identified without being pressed.
  auto& binding = On<ButtonBinding>(root, "Panel/Vibration");
  EXPECT_EQ(binding.handler, "OnButton_Main_Settings_Toggle");
  EXPECT_EQ(binding.arg, LayoutHandlers::Arg{2});
}

TEST_F(LayoutTest, FindButtonsBoundToSeesOnlyShownButtons) {
  Node& root = LoadSample();
  Button& close = On<Button>(root, "Panel/Close");
  Button& hidden = On<Button>(root, "Panel/Hidden");
  EXPECT_EQ(FindButtonsBoundTo(*scene, "OnButton_Main_Close"), std::vector<Button*>{&close});
  EXPECT_TRUE(FindButtonsBoundTo(*scene, "OnButton_Main_Pause").empty());

  root.Find("Panel/Hidden")->SetActive(true);
  // This button is not interactable, as the sample test checks, yet it is found: being shown is
  // what counts, not being pressable.
  EXPECT_EQ(FindButtonsBoundTo(*scene, "OnButton_Main_Close"),
            (std::vector<Button*>{&close, &hidden}));
  close.SetEnabled(false);
  EXPECT_EQ(FindButtonsBoundTo(*scene, "OnButton_Main_Close"), std::vector<Button*>{&hidden});
  // The second button is itself still active and enabled; an inactive ancestor is enough to leave
  // it out.
  root.SetActive(false);
  EXPECT_TRUE(FindButtonsBoundTo(*scene, "OnButton_Main_Close").empty());
}

bool OnlyWhite(std::string_view sprite) {
  // With a single known name, layouts given as text can be checked without an atlas, and "Nope" is
  // sure to be missing.
  return sprite == "White";
}

// CaseName turns the description into the test's name, so two cases must not have descriptions
// that differ only in spaces or letter case after them.
struct ProblemCase {
  const char* what;
  const char* layout;
  const char* expected;  // the one problem line, for a file named "t.json"
};
// GoogleTest finds this overload through the argument's namespace and prints the description;
// without it a failing case would be shown as raw bytes.
void PrintTo(const ProblemCase& c, std::ostream* out) {
  *out << c.what;
}

// Each layout may hold one mistake only, since the test requires exactly one problem. The part
// after the file name is the path to the field, with children counted from zero:
// /children/2/button/onClick is the button of the third child. A missing field is reported at the
// path where it would stand. References are checked too: they must name another node below the
// root that has the component asked for.
const ProblemCase kProblems[] = {
    {"not json", R"({"name": )", "t.json: [json.exception.parse_error.101] parse error"},
    {"not a node", R"([1])", "t.json: expected an object"},
    {"missing name", R"({})", "t.json: /name: is missing"},
    {"unknown node field", R"({"name": "A", "colour": 1})",
     "t.json: /colour: unknown field 'colour'"},
    {"unknown component field", R"({"name": "A", "image": {"sprit": "White"}})",
     "t.json: /image/sprit: unknown field 'sprit'"},
    {"unknown rect field", R"({"name": "A", "rect": {"size": [1, 2]}})",
     "t.json: /rect/size: unknown field 'size'"},
    {"component not an object", R"({"name": "A", "image": 3})",
     "t.json: /image: expected an object"},
    {"wrong bool", R"({"name": "A", "active": "yes"})", "t.json: /active: expected true or false"},
    {"wrong integer", R"({"name": "A", "canvas": {"sortingOrder": 1.5}})",
     "t.json: /canvas/sortingOrder: expected an integer"},
    {"wrong number", R"({"name": "A", "text": {"fontSize": "big"}})",
     "t.json: /text/fontSize: expected a number"},
    {"wrong string", R"({"name": 7})", "t.json: /name: expected a string"},
    {"wrong vector", R"({"name": "A", "rect": {"sizeDelta": [1]}})",
     "t.json: /rect/sizeDelta: expected [x, y]"},
    {"wrong padding", R"({"name": "A", "gridLayout": {"padding": [1, 2]}})",
     "t.json: /gridLayout/padding: expected [left, right, top, bottom]"},
    {"children not an array", R"({"name": "A", "children": {}})",
     "t.json: /children: expected an array of nodes"},
    {"bad colour", R"({"name": "A", "image": {"color": "#12345"}})",
     R"(t.json: /image/color: "#12345" is not a colour ("#RRGGBB" or "#RRGGBBAA"))"},
    {"minimum size without best fit", R"({"name": "A", "text": {"minFontSize": 20}})",
     R"(t.json: /text/minFontSize: only counts with "bestFit": true)"},
    {"minimum size above the size",
     R"({"name": "A", "text": {"fontSize": 30, "bestFit": true, "minFontSize": 40}})",
     "t.json: /text/minFontSize: 40 is not between 0 and the fontSize 30"},
    {"bad enum", R"({"name": "A", "image": {"type": "tiled"}})",
     "t.json: /image/type: 'tiled' is not one of simple, sliced, filled"},
    {"missing sprite", R"({"name": "A", "children": [{"name": "B", "image": {"sprite": "Nope"}}]})",
     "t.json: /children/0/image/sprite: sprite 'Nope' does not exist"},
    {"unregistered handler",
     R"({"name": "A", "children": [{"name": "B"}, {"name": "C"},
         {"name": "D", "button": {"onClick": "OnButton_Game_Retyr"}}]})",
     "t.json: /children/2/button/onClick: handler 'OnButton_Game_Retyr' is not registered"},
    {"handler without its argument",
     R"({"name": "A", "button": {"onClick": "OnButton_Main_Settings_Toggle"}})",
     "t.json: /button/onClick: handler 'OnButton_Main_Settings_Toggle' takes an int argument"},
    {"argument of the wrong kind",
     R"({"name": "A", "button": {"onClick": "OnButton_Main_Close", "arg": 1}})",
     "t.json: /button/arg: handler 'OnButton_Main_Close' takes a text argument"},
    {"argument the handler does not take",
     R"({"name": "A", "button": {"onClick": "OnButton_Main_Quit", "arg": "main"}})",
     "t.json: /button/arg: handler 'OnButton_Main_Quit' takes no argument"},
    {"button without handler", R"({"name": "A", "button": {}})",
     "t.json: /button/onClick: is missing"},
    {"missing child path",
     R"({"name": "A", "scrollRect": {"content": "Viewport/Content"}, "children": [{"name": "Viewport"}]})",
     "t.json: /scrollRect/content: child path 'Viewport/Content' does not exist"},
    {"reference to the wrong kind",
     R"({"name": "A", "scrollRect": {"content": "C", "verticalScrollbar": "C"}, "children": [{"name": "C"}]})",
     "t.json: /scrollRect/verticalScrollbar: 'C' has no scrollbar"},
    {"reference above the root", R"({"name": "A", "scrollbar": {"handleRect": ".."}})",
     "t.json: /scrollbar/handleRect: path '..' climbs above the layout's root"},
    {"reference to itself", R"({"name": "A", "scrollbar": {"handleRect": ""}})",
     "t.json: /scrollbar/handleRect: path '' names no other node"},
    {"two graphics", R"({"name": "A", "image": {}, "text": {}})",
     "t.json: /text: a node holds one graphic: image or text"},
    {"offsets beside a size",
     R"({"name": "A", "rect": {"sizeDelta": [1, 1], "offsetMax": [0, 0]}})",
     "t.json: /rect/offsetMax: give either anchoredPosition and sizeDelta or offsets"},
};

// The parameter comes in through the interface class because the base is already a fixture; that
// base supplies the registered handlers.
class LayoutProblemTest : public LayoutTest, public ::testing::WithParamInterface<ProblemCase> {};

TEST_P(LayoutProblemTest, ReportsTheFieldAndWhatIsWrong) {
  auto problems = ValidateLayoutText(GetParam().layout, game.handlers, OnlyWhite);
  // ASSERT_ stops the test here when the list is empty, before problems[0] would read past its
  // end.
  ASSERT_EQ(problems.size(), 1u) << GetParam().what;
  // Only the start is compared, because the JSON library adds its own details after "parse error".
  EXPECT_THAT(FormatProblem("t.json", problems[0]), ::testing::StartsWith(GetParam().expected));
}

// "wrong bool" → "wrongBool".
std::string CaseName(const ::testing::TestParamInfo<ProblemCase>& info) {
  std::string name;
  // Set once a separator has been skipped, so that the next letter is raised: "not a node" becomes
  // "notANode".
  bool wordStart = false;
  for (const char* c = info.param.what; *c; ++c) {
    // The character functions are undefined for negative values, which a plain char may hold.
    auto letter = static_cast<unsigned char>(*c);
    // GoogleTest takes only letters, digits and underscores in a parameter name, so spaces and all
    // other signs are left out.
    if (!std::isalnum(letter)) {
      wordStart = true;
      continue;
    }
    // The empty check keeps the first letter as written even if the description begins with a
    // separator.
    name += static_cast<char>(wordStart && !name.empty() ? std::toupper(letter) : letter);
    wordStart = false;
  }
  return name;
}

// The full test names read like Kinds/LayoutProblemTest.ReportsTheFieldAndWhatIsWrong/wrongBool,
// which makes a single case easy to filter for.
INSTANTIATE_TEST_SUITE_P(Kinds, LayoutProblemTest, ::testing::ValuesIn(kProblems), CaseName);

TEST_F(LayoutTest, EveryProblemIsReportedAndTheFileRefusedWhole) {
  const char* layout = R"({"name": "Popup", "children": [
      {"name": "Ok", "button": {"onClick": "OnButton_Main_Ok"}},
      {"name": "Icon", "image": {"sprite": "Nope", "colr": "#FFFFFF"}}]})";
  int before = canvasNode->ChildCount();
  log::Capture capture;
  // Three mistakes in two children: the unregistered handler, the missing sprite and the misspelt
  // "colr". Finding one does not end the search, even inside the same component.
  EXPECT_EQ(ValidateLayoutText(layout, game.handlers, OnlyWhite).size(), 3u);
  EXPECT_EQ(LoadLayoutText(layout, "popup.json", *canvasNode, game.handlers, OnlyWhite), nullptr);
  // The child "Ok" and the root are not left behind half built; the canvas has as many children as
  // before.
  EXPECT_EQ(canvasNode->ChildCount(), before);
  EXPECT_TRUE(capture.Contains(log::Level::Error,
                               "[LoadLayout] popup.json: /children/0/button/onClick: handler "
                               "'OnButton_Main_Ok' is not registered"));
  EXPECT_TRUE(capture.Contains(log::Level::Error, "popup.json: /children/1/image/colr"));
  EXPECT_TRUE(
      capture.Contains(log::Level::Error, "[LoadLayout] popup.json: refused, nothing was built"));
  // Three problems and the closing refusal make four. The capture was already open during
  // ValidateLayoutText, so this also shows that validating logs no errors. The count has to be
  // taken before the next load, which logs another.
  EXPECT_EQ(capture.Count(log::Level::Error), 4);

  EXPECT_EQ(LoadLayout(kUiDir / "missing.json", *canvasNode, game.handlers, OnlyWhite), nullptr);
  EXPECT_TRUE(
      capture.Contains(log::Level::Error, "missing.json: cannot be read, nothing was built"));
  EXPECT_EQ(canvasNode->ChildCount(), before);
}

// A shipped layout with a misspelt handler, field or sprite fails here, not in play.
TEST(ShippedLayouts, EveryFileUnderDataUiLoadsWithTheGamesHandlers) {
  LayoutHandlers handlers;
  const game::SceneContext none;  // only the names and arguments are checked
  game::RegisterGameHandlers(handlers, none);
  int files = 0;
  for (auto& entry : fs::recursive_directory_iterator(kUiDir)) {
    // The samples are bound to the handlers of SampleHandlers, not to the game's, so they are left
    // out here.
    if (entry.path().extension() != ".json" || entry.path().parent_path().filename() == "samples")
      continue;
    ++files;
    // Failures are added without stopping, so one run lists every problem in every file.
    for (auto& problem : ValidateLayout(entry.path(), handlers, SpritesOf(ShippedSprites())))
      ADD_FAILURE() << FormatProblem(entry.path().string(), problem);
  }
  // Guards against a scan that finds next to nothing, in which case the loop above would pass
  // without checking anything.
  EXPECT_GE(files, 10);
}

// A label without best fit spills out of its rect as soon as a language needs more room.
TEST(ShippedLayouts, EveryLabelShrinksToFitItsRect) {
  // A lambda cannot call itself by name, so it goes through this std::function, which it captures
  // by reference.
  std::function<void(const nlohmann::json&, const std::string&, const fs::path&)> visit =
      [&](const nlohmann::json& node, const std::string& path, const fs::path& file) {
        // Builds a readable path for the message, such as "/Popup/Panel/Title"; a node without a
        // name shows as "?".
        const std::string here = path + "/" + node.value("name", "?");
        if (auto text = node.find("text"); text != node.end()) {
          // A text that leaves "bestFit" out counts as false and fails as well.
          EXPECT_EQ(text->value("bestFit", false), true) << file.filename() << ": " << here;
        }
        // A node without children yields an empty array, which ends the recursion.
        for (const nlohmann::json& child : node.value("children", nlohmann::json::array()))
          visit(child, here, file);
      };
  // Not recursive, unlike the scan above: only files directly in the ui folder are read, so the
  // samples need no filter.
  for (auto& entry : fs::directory_iterator(kUiDir)) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    // Malformed JSON makes parse throw, which GoogleTest reports as a failure of this test.
    visit(nlohmann::json::parse(in), "", entry.path());
  }
}

}  // namespace
}  // namespace ui_test
