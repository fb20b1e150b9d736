/*
 * Checks JSON descriptions of UI trees and builds them as nodes and components. Loading parses the
 * text, runs ReadNode over it with no parent to gather problems, and runs it again under the real
 * parent only if there were none. While building, nodes start inactive and references between them
 * are queued in the Context; after the walk Run fires these links and then sets the active flags.
 * LayoutHandlers maps names to callbacks for buttons, and FindButtonsBoundTo finds such buttons
 * again by the name kept in their ButtonBinding.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Ui.h"

namespace engine {
namespace {

using nlohmann::json;
using Pointer = json::json_pointer;

// One reader serves both passes: checking reads into throwaway components and only collects
// problems; building (run only on a file that checked clean) reads into the real ones. So the
// format has one definition and a checked file cannot fail half-way through its build. A
// throwaway component belongs to no node: only the building pass may touch node().

/// A layout node while it is read: its JSON, the site above it, and its node when building.
struct Site {
  const json& j;
  // Null at the layout's root. Sites live on the stack of the ReadNode calls, so this pointer
  // holds only during the walk.
  const Site* parent;
  // Null while checking; Part and ReadRect choose between the two passes by it.
  Node* node;
};

// The state of one pass, made anew by Run for checking and for building.
struct Context {
  const LayoutHandlers& handlers;
  const LayoutSprites& sprites;
  bool building;
  std::vector<LayoutProblem> problems;
  // Wiring between nodes, run once the whole tree stands (a reference may point ahead).
  std::vector<std::function<void()>> links;
  // The nodes' own active flags, set last so that components enable with everything in place.
  std::vector<std::pair<Node*, bool>> activations;

  void Problem(const Pointer& where, std::string message) {
    problems.push_back({where.to_string(), std::move(message)});
  }
  void Later(std::function<void()> link) {
    // Links made while checking are dropped, as they refer to scratch components that are gone by
    // the time links run.
    if (building) links.push_back(std::move(link));
  }
};

// --- values ---

using Error = std::optional<std::string>;

// The Convert overloads return an error text, or nothing on success, and leave out untouched on
// failure, so a bad field keeps its default.
Error Convert(const json& v, bool& out) {
  if (!v.is_boolean()) return "expected true or false";
  out = v.get<bool>();
  return {};
}
Error Convert(const json& v, int& out) {
  // Read as 64 bits first, so that 3000000000 is refused and not narrowed. The JSON library stores
  // 3.0 as a floating-point number, so that is refused too.
  if (!v.is_number_integer() || v.get<int64_t>() < std::numeric_limits<int>::min() ||
      v.get<int64_t>() > std::numeric_limits<int>::max())
    return "expected an integer";
  out = v.get<int>();
  return {};
}
Error Convert(const json& v, float& out) {
  // Integers count as numbers here: 24 and 24.5 both pass.
  if (!v.is_number()) return "expected a number";
  out = v.get<float>();
  return {};
}
Error Convert(const json& v, std::string& out) {
  if (!v.is_string()) return "expected a string";
  out = v.get<std::string>();
  return {};
}
/// A fixed-length array of numbers.
template <size_t N>
bool Numbers(const json& v, float (&out)[N]) {
  // The length must match exactly. Entries before a bad one are already written when this fails,
  // so callers read into a local array first.
  if (!v.is_array() || v.size() != N) return false;
  for (size_t i = 0; i < N; ++i) {
    if (!v[i].is_number()) return false;
    out[i] = v[i].get<float>();
  }
  return true;
}
Error Convert(const json& v, Vec2& out) {
  float xy[2];
  if (!Numbers(v, xy)) return "expected [x, y]";
  out = {xy[0], xy[1]};
  return {};
}
Error Convert(const json& v, Padding& out) {
  float p[4];
  if (!Numbers(v, p)) return "expected [left, right, top, bottom]";
  out = {p[0], p[1], p[2], p[3]};
  return {};
}
Error Convert(const json& v, Color& out) {
  std::optional<Color> color = v.is_string() ? ParseColor(v.get<std::string>()) : std::nullopt;
  if (!color) return fmt::format("{} is not a colour (\"#RRGGBB\" or \"#RRGGBBAA\")", v.dump());
  out = *color;
  return {};
}

// An initializer_list does not own its entries. The tables below last as long as the program; the
// lists written inside a call last until that call returns, so Enum must not keep them.
template <class E>
using Names = std::initializer_list<std::pair<const char*, E>>;

const Names<TextAlign> kAlignments = {
    {"upperLeft", TextAlign::UpperLeft},       {"upperCenter", TextAlign::UpperCenter},
    {"upperRight", TextAlign::UpperRight},     {"middleLeft", TextAlign::MiddleLeft},
    {"middleCenter", TextAlign::MiddleCenter}, {"middleRight", TextAlign::MiddleRight},
    {"lowerLeft", TextAlign::LowerLeft},       {"lowerCenter", TextAlign::LowerCenter},
    {"lowerRight", TextAlign::LowerRight}};
const Names<SlideDirection> kDirections = {{"leftToRight", SlideDirection::LeftToRight},
                                           {"rightToLeft", SlideDirection::RightToLeft},
                                           {"bottomToTop", SlideDirection::BottomToTop},
                                           {"topToBottom", SlideDirection::TopToBottom}};

// --- references between nodes ---

/// Where a reference leads: up so many parents, then down by child indices.
struct Route {
  // For "../Bar/Handle" up is 1 and down holds the index of Bar among the parent's children, then
  // that of Handle among Bar's.
  int up = 0;
  std::vector<int> down;
};

// Indices found in the JSON fit the built nodes because ReadNode adds children in array order.
// Needs the whole tree to stand, so it is called from links only.
Node& Follow(Node& from, const Route& route) {
  Node* n = &from;
  for (int i = 0; i < route.up; ++i) n = n->Parent();
  for (int index : route.down) n = n->Child(index);
  return *n;
}

/// The index of the first child object of that name, or -1.
int ChildIndex(const json& node, std::string_view name) {
  auto children = node.find("children");
  if (children == node.end() || !children->is_array()) return -1;
  for (size_t i = 0; i < children->size(); ++i) {
    // Malformed children are passed over silently here; ReadNode reports them when it reaches
    // them.
    const json& child = (*children)[i];
    auto childName = child.is_object() ? child.find("name") : child.end();
    if (childName != child.end() && childName->is_string() &&
        childName->get_ref<const std::string&>() == name)
      return static_cast<int>(i);
  }
  return -1;
}

/// What a reference must point at: a node holding one of these components (any node when none).
struct Needs {
  // JSON field names of components, such as "scrollbar"; having one of them is enough.
  std::initializer_list<const char*> keys;
  // Used only when keys is not empty, so an empty Needs may leave it null.
  const char* what = nullptr;
};

/// Follows a path of child names from a site; leading ".." steps climb, never above the
/// layout's root. The route, or why there is none.
std::variant<Route, std::string> Resolve(const Site& from, std::string_view path,
                                         const Needs& needs) {
  // Works on the JSON alone, so the checking pass can test a reference before any node exists.
  // site climbs with the ".." steps, while target is the JSON of the node reached so far.
  Route route;
  const Site* site = &from;
  const json* target = &from.j;
  for (std::string_view rest = path; !rest.empty();) {
    size_t slash = rest.find('/');
    std::string_view name = rest.substr(0, slash);
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    // Empty steps are dropped: "a//b" and "/a/b" both read as "a/b".
    if (name.empty()) continue;
    // After the first child step ".." is looked up like any other name, so "a/../b" fails unless a
    // child is really called "..".
    if (name == ".." && route.down.empty()) {
      if (!site->parent) return fmt::format("path '{}' climbs above the layout's root", path);
      site = site->parent;
      target = &site->j;
      ++route.up;
      continue;
    }
    int index = ChildIndex(*target, name);
    if (index < 0) return fmt::format("child path '{}' does not exist", path);
    route.down.push_back(index);
    target = &(*target)["children"][index];
  }
  // Refuses paths without a step, such as "" or "/".
  if (route.down.empty() && route.up == 0)
    return fmt::format("path '{}' names no other node", path);
  bool fits =
      needs.keys.size() == 0 || std::any_of(needs.keys.begin(), needs.keys.end(),
                                            [&](const char* k) { return target->contains(k); });
  if (!fits) return fmt::format("'{}' has no {}", path, needs.what);
  return route;
}

// Gets the wanted type the way a node offers it: the node itself, its rect, or a component. Asking
// for a rect needs no check of the JSON, since ReadRect gives every built node one.
template <class T>
T* ComponentOn(Node& n) {
  if constexpr (std::is_same_v<T, Node>)
    return &n;
  else if constexpr (std::is_same_v<T, RectTransform>)
    return n.Rect();
  else
    return n.GetComponent<T>();
}

// --- objects ---

/// Reads the fields of one JSON object; Finish reports those no one asked for.
class Fields {
 public:
  // A value that is not an object is reported once, here. After that Take gives null for every key
  // and Finish stays silent, so no further problems follow from it.
  Fields(Context& ctx, const Site& site, const json& object, Pointer pointer)
      : ctx(ctx), site(site), object_(object), pointer_(std::move(pointer)) {
    if (!object_.is_object()) ctx.Problem(pointer_, "expected an object");
  }
  Context& ctx;
  const Site& site;

  bool Ok() const { return object_.is_object(); }
  Pointer At(const char* key) const { return pointer_ / key; }
  /// The value of a known field; null when it is absent.
  const json* Take(const char* key) {
    // Noted even when the field is absent, because Finish treats every key asked for as known. A
    // reader must therefore ask for each field it supports on every path.
    known_.push_back(key);
    if (!Ok()) return nullptr;
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  /// Reads a field when present; true when it was present and good.
  template <class T>
  bool Field(const char* key, T& out) {
    const json* v = Take(key);
    if (!v) return false;
    Error error = Convert(*v, out);
    if (error) ctx.Problem(At(key), *error);
    return !error;
  }
  // Leaves the optional empty when the field is absent or bad; ReadRect uses this to tell given
  // offsets from missing ones.
  template <class T>
  void Field(const char* key, std::optional<T>& out) {
    T value{};
    if (Field(key, value)) out = value;
  }
  /// Reports the field when it is absent.
  void Require(const char* key) {
    // Tests presence only: a field of the wrong type is reported by Field and not a second time as
    // missing.
    if (Ok() && !object_.contains(key)) ctx.Problem(At(key), "is missing");
  }
  template <class T>
  bool Required(const char* key, T& out) {
    Require(key);
    return Field(key, out);
  }
  template <class E>
  void Enum(const char* key, E& out, Names<E> names) {
    std::string name;
    if (!Field(key, name)) return;
    for (auto& [n, value] : names)
      if (name == n) {
        out = value;
        return;
      }
    // An unknown name leaves out at its default, and the problem lists the accepted names.
    std::string allowed;
    for (auto& entry : names) allowed += (allowed.empty() ? "" : ", ") + std::string(entry.first);
    ctx.Problem(At(key), fmt::format("'{}' is not one of {}", name, allowed));
  }
  /// A path to another node of the layout; apply gets its component once the tree stands.
  template <class T>
  void Ref(const char* key, const Needs& needs, std::function<void(T*)> apply) {
    std::string path;
    if (!Field(key, path)) return;
    auto route = Resolve(site, path, needs);
    if (auto* error = std::get_if<std::string>(&route)) return ctx.Problem(At(key), *error);
    // Captures the node and the route by value, since the Site is gone once its ReadNode returns.
    // While checking, the node is null, but Later then drops the link without running it.
    ctx.Later([from = site.node, route = std::get<Route>(route), apply] {
      apply(ComponentOn<T>(Follow(*from, route)));
    });
  }
  // To be called after the last field was asked for. A misspelt key such as "colour" for "color"
  // is reported here and not silently ignored.
  void Finish() {
    if (!Ok()) return;
    for (auto& [key, value] : object_.items())
      if (std::find(known_.begin(), known_.end(), key) == known_.end())
        ctx.Problem(pointer_ / key, fmt::format("unknown field '{}'", key));
  }

 private:
  // Not owned: the JSON must outlive the reader.
  const json& object_;
  Pointer pointer_;
  std::vector<std::string> known_;
};

// --- components ---

void ReadCanvas(Fields& f, Canvas& c) {
  // Here and in the readers below, a field left out of the file keeps the component's own default.
  f.Enum("renderMode", c.renderMode,
         {{"screenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
          {"worldSpace", RenderMode::WorldSpace}});
  f.Field("referenceResolution", c.referenceResolution);
  f.Field("matchWidthOrHeight", c.matchWidthOrHeight);
  f.Field("sortingOrder", c.sortingOrder);
  f.Field("overrideSorting", c.overrideSorting);
}

void ReadCanvasGroup(Fields& f, CanvasGroup& g) {
  f.Field("alpha", g.alpha);
  f.Field("interactable", g.interactable);
  f.Field("blocksRaycasts", g.blocksRaycasts);
}

// There is nothing to set, so the file writes "rectMask": {}; a field inside it is reported by
// Finish.
void ReadRectMask(Fields&, RectMask&) {}

// The fields images and texts share; ReadImage and ReadText call it on the same Fields, so Finish
// knows these keys as well.
void ReadGraphic(Fields& f, Graphic& g) {
  f.Field("color", g.color);
  f.Field("raycastTarget", g.raycastTarget);
}

void ReadImage(Fields& f, Image& image) {
  ReadGraphic(f, image);
  std::string sprite;
  if (f.Field("sprite", sprite)) {
    // Without a sprite check every named sprite is reported as missing. An empty name skips the
    // check and asks for a flat rectangle.
    if (!sprite.empty() && !(f.ctx.sprites && f.ctx.sprites(sprite)))
      f.ctx.Problem(f.At("sprite"), fmt::format("sprite '{}' does not exist", sprite));
    image.SetSprite(sprite);
  }
  f.Enum("type", image.type,
         {{"simple", ImageType::Simple},
          {"sliced", ImageType::Sliced},
          {"filled", ImageType::Filled}});
  f.Enum("fillMethod", image.fillMethod,
         {{"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}});
  f.Field("fillOrigin", image.fillOrigin);
  // Not checked for range here; Image::Record clamps it to 0..1.
  f.Field("fillAmount", image.fillAmount);
  f.Field("preserveAspect", image.preserveAspect);
}

void ReadText(Fields& f, Text& text) {
  ReadGraphic(f, text);
  std::string content;
  if (f.Field("text", content)) text.SetText(std::move(content));
  std::string key;
  // The key is only stored on the node; nothing here replaces the text by a translation. The
  // checking pass tests just that it is a string.
  if (f.Field("localize", key) && f.ctx.building)
    text.node().AddComponent<LocalizeKey>().key = std::move(key);
  f.Field("fontSize", text.fontSize);
  f.Field("bestFit", text.bestFit);
  // Must come after fontSize and bestFit, as it is compared with both. With fontSize 32 a minimum
  // of 32 passes and one of 40 is reported.
  if (f.Field("minFontSize", text.minFontSize)) {
    if (!text.bestFit)
      f.ctx.Problem(f.At("minFontSize"), "only counts with \"bestFit\": true");
    else if (text.minFontSize <= 0 || text.minFontSize > text.fontSize)
      f.ctx.Problem(f.At("minFontSize"), fmt::format("{} is not between 0 and the fontSize {}",
                                                     text.minFontSize, text.fontSize));
  }
  f.Enum("alignment", text.alignment, kAlignments);
  f.Field("wrap", text.wrap);
  f.Field("richText", text.richText);
  f.Field("language", text.language);
}

/// The registered handler a field names; null (and reported) when there is none.
const LayoutHandlers::Handler* Handler(Fields& f, const char* key, const std::string& name) {
  const LayoutHandlers::Handler* handler = f.ctx.handlers.Find(name);
  if (!handler) f.ctx.Problem(f.At(key), fmt::format("handler '{}' is not registered", name));
  return handler;
}

/// The name of an argument kind, for problems.
const char* KindName(LayoutHandlers::ArgKind kind) {
  // The words fill the gap in "takes {} argument", so a handler without one reads "takes no
  // argument".
  switch (kind) {
    case LayoutHandlers::ArgKind::Int:
      return "an int";
    case LayoutHandlers::ArgKind::Text:
      return "a text";
    default:
      return "no";
  }
}

/// A button's `arg` as the handler's kind wants it; none (and reported) when it does not fit.
std::optional<LayoutHandlers::Arg> ReadArg(Fields& f, const std::string& name,
                                           const LayoutHandlers::Handler& handler) {
  const LayoutHandlers::ArgKind kind = handler.kind;
  const json* v = f.Take("arg");
  // Every value that is not a string counts as an int at first; for an int handler Convert then
  // refuses one like true or 1.5.
  LayoutHandlers::ArgKind given = !v               ? LayoutHandlers::ArgKind::None
                                  : v->is_string() ? LayoutHandlers::ArgKind::Text
                                                   : LayoutHandlers::ArgKind::Int;
  if (given != kind) {
    // A missing arg has no place of its own in the file, so the problem points at onClick.
    f.ctx.Problem(f.At(v ? "arg" : "onClick"),
                  fmt::format("handler '{}' takes {} argument", name, KindName(kind)));
    return std::nullopt;
  }
  if (kind == LayoutHandlers::ArgKind::None) return LayoutHandlers::Arg{};
  if (kind == LayoutHandlers::ArgKind::Text) {
    std::string text = v->get<std::string>();
    const std::vector<std::string>& texts = handler.texts;
    // An empty list accepts every text. Otherwise a wrong word is found while checking and not at
    // the click.
    if (!texts.empty() && std::find(texts.begin(), texts.end(), text) == texts.end()) {
      f.ctx.Problem(f.At("arg"), fmt::format("handler '{}' takes no text '{}'", name, text));
      return std::nullopt;
    }
    return LayoutHandlers::Arg{std::move(text)};
  }
  int value = 0;
  if (Error error = Convert(*v, value)) {
    f.ctx.Problem(f.At("arg"), *error);
    return std::nullopt;
  }
  return LayoutHandlers::Arg{value};
}

/// Binds onClick to the registered handler, with the argument it takes.
void ReadButton(Fields& f, Button& button) {
  f.Field("interactable", button.interactable);
  std::string name;
  bool named = f.Required("onClick", name);
  const LayoutHandlers::Handler* handler = named ? Handler(f, "onClick", name) : nullptr;
  // arg is still asked for, so that Finish does not report it as unknown on top of the problem
  // with the handler.
  if (!handler) return void(f.Take("arg"));
  std::optional<LayoutHandlers::Arg> arg = ReadArg(f, name, *handler);
  if (!arg || !f.ctx.building) return;
  // The callback and the argument are copied into the listener, so the LayoutHandlers need not
  // outlive the button. The sender is a reference to the button's own node.
  button.onClick.AddListener(
      [call = handler->call, &sender = button.node(), value = *arg] { call(sender, value); });
  // Keeps the handler's name on the node, since the listener itself cannot be asked for it;
  // FindButtonsBoundTo searches by it.
  auto& binding = button.node().AddComponent<ButtonBinding>();
  binding.handler = name;
  binding.arg = *arg;
}

void ReadScrollbar(Fields& f, Scrollbar& bar) {
  f.Field("interactable", bar.interactable);
  f.Enum("direction", bar.direction, kDirections);
  f.Ref<RectTransform>("handleRect", {}, [&bar](RectTransform* r) { bar.handleRect = r; });
  float value = 0, size = 0;
  // Value and size are queued after the handleRect link and links run in order, so both are
  // applied with the handle known. A given value raises no notification.
  if (f.Field("value", value)) f.ctx.Later([&bar, value] { bar.SetValueWithoutNotify(value); });
  if (f.Field("size", size)) f.ctx.Later([&bar, size] { bar.SetSize(size); });
}

void ReadScrollRect(Fields& f, ScrollRect& scroll) {
  // Only content must be given. Require reports its absence, and Ref reports a path that leads
  // nowhere.
  f.Require("content");
  f.Ref<RectTransform>("content", {}, [&scroll](RectTransform* r) { scroll.content = r; });
  f.Ref<RectTransform>("viewport", {}, [&scroll](RectTransform* r) { scroll.viewport = r; });
  // The target's JSON must hold a "scrollbar", so the setter is not handed a null component.
  f.Ref<Scrollbar>("horizontalScrollbar", {{"scrollbar"}, "scrollbar"},
                   [&scroll](Scrollbar* s) { scroll.SetHorizontalScrollbar(s); });
  f.Ref<Scrollbar>("verticalScrollbar", {{"scrollbar"}, "scrollbar"},
                   [&scroll](Scrollbar* s) { scroll.SetVerticalScrollbar(s); });
  f.Field("horizontal", scroll.horizontal);
  f.Field("vertical", scroll.vertical);
  f.Enum("movementType", scroll.movementType,
         {{"unrestricted", MovementType::Unrestricted},
          {"elastic", MovementType::Elastic},
          {"clamped", MovementType::Clamped}});
  f.Field("elasticity", scroll.elasticity);
  f.Field("inertia", scroll.inertia);
  f.Field("decelerationRate", scroll.decelerationRate);
  f.Field("scrollSensitivity", scroll.scrollSensitivity);
}

void ReadGridLayout(Fields& f, GridLayout& grid) {
  f.Field("cellSize", grid.cellSize);
  f.Field("spacing", grid.spacing);
  f.Field("padding", grid.padding);
  f.Enum("startCorner", grid.startCorner,
         {{"upperLeft", GridCorner::UpperLeft},
          {"upperRight", GridCorner::UpperRight},
          {"lowerLeft", GridCorner::LowerLeft},
          {"lowerRight", GridCorner::LowerRight}});
  f.Enum("startAxis", grid.startAxis,
         {{"horizontal", GridAxis::Horizontal}, {"vertical", GridAxis::Vertical}});
  f.Enum("childAlignment", grid.childAlignment, kAlignments);
  f.Enum("constraint", grid.constraint,
         {{"flexible", GridConstraint::Flexible},
          {"fixedColumnCount", GridConstraint::FixedColumnCount},
          {"fixedRowCount", GridConstraint::FixedRowCount}});
  // Zero or less is accepted here; GridLayout::Layout counts it as 1.
  f.Field("constraintCount", grid.constraintCount);
}

void ReadInputField(Fields& f, InputField& field) {
  f.Field("interactable", field.interactable);
  f.Ref<Text>("textComponent", {{"text"}, "text"}, [&field](Text* t) { field.textComponent = t; });
  f.Ref<Node>("placeholder", {}, [&field](Node* n) { field.placeholder = n; });
  f.Field("characterLimit", field.characterLimit);
  f.Enum("contentType", field.contentType,
         {{"standard", ContentType::Standard}, {"integerNumber", ContentType::IntegerNumber}});
  std::string text;
  // Queued after the textComponent and placeholder links, so the label shows the text at once. It
  // is taken as written: neither characterLimit nor contentType filters it.
  if (f.Field("text", text)) f.ctx.Later([&field, text] { field.SetTextWithoutNotify(text); });
}

/// Reads one component object into a new component (a throwaway one while checking).
template <class C>
void Part(Fields& node, const Site& site, const char* key, void (*read)(Fields&, C&)) {
  const json* value = node.Take(key);
  if (!value) return;
  Fields f(node.ctx, site, *value, node.At(key));
  // "image": null, for example, ends here, already reported by the constructor.
  if (!f.Ok()) return;
  if (site.node) {
    read(f, site.node->AddComponent<C>());
  } else {
    // Dies at the end of this block. A reader may refer to its component later only through Later
    // or Ref, which keep nothing while checking.
    C scratch;
    read(f, scratch);
  }
  f.Finish();
}

/// The rect: anchors, pivot and either position and size or the corners' offsets.
void ReadRect(Fields& node, const Site& site) {
  const json* value = node.Take("rect");
  // A missing rect reads as an empty object, so the node still gets one: 100 x 100, anchored to
  // its parent's centre.
  const json none = json::object();
  Fields f(node.ctx, site, value ? *value : none, node.At("rect"));
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, position, size{100, 100};
  Vec2 scale{1, 1};
  float rotation = 0;
  std::optional<Vec2> offsetMin, offsetMax;
  f.Field("anchorMin", anchorMin);
  f.Field("anchorMax", anchorMax);
  f.Field("pivot", pivot);
  // A single | on purpose: with || a given anchoredPosition would skip sizeDelta, which would then
  // keep its default and be reported as unknown.
  bool placed = f.Field("anchoredPosition", position) | f.Field("sizeDelta", size);
  f.Field("offsetMin", offsetMin);
  f.Field("offsetMax", offsetMax);
  f.Field("scale", scale);
  f.Field("rotation", rotation);
  f.Finish();
  // Both forms describe the same rectangle, so giving them together is a problem, reported at the
  // first offset found.
  if (placed && (offsetMin || offsetMax))
    f.ctx.Problem(f.At(offsetMin ? "offsetMin" : "offsetMax"),
                  "give either anchoredPosition and sizeDelta or offsets");
  if (!site.node) return;
  auto& rect = site.node->AddComponent<RectTransform>();
  // Set comes first because it writes the whole placement; the offsets then adjust it and would be
  // lost the other way round.
  rect.Set(anchorMin, anchorMax, pivot, position, size);
  if (offsetMin) rect.SetOffsetMin(*offsetMin);
  if (offsetMax) rect.SetOffsetMax(*offsetMax);
  site.node->SetLocalScale(scale);
  site.node->SetLocalRotation(rotation);
}

/// Reads a node and its subtree; when building, the node is made under parent.
void ReadNode(Context& ctx, const json& j, const Pointer& pointer, const Site* parentSite,
              Node* parent) {
  Site site{j, parentSite, nullptr};
  Fields f(ctx, site, j, pointer);
  if (!f.Ok()) return;
  std::string name;
  f.Required("name", name);
  bool active = true;
  f.Field("active", active);
  // The parent is null while checking and is not touched then.
  Node* node = ctx.building ? &parent->AddChild(name) : nullptr;
  if (node) {
    // Kept inactive while the tree is built; the flag from the file waits in activations until Run
    // has fired the links.
    node->SetActive(false);
    ctx.activations.emplace_back(node, active);
  }
  // Must be set before the parts are read: ReadRect, Part and Ref all take the node from the site,
  // which f holds by reference.
  site.node = node;
  // The rect goes before the graphics: Graphic::Awake adds a default one to a node that has none,
  // and ReadRect always adds its own.
  ReadRect(f, site);
  if (j.contains("image") && j.contains("text"))
    ctx.Problem(pointer / "text", "a node holds one graphic: image or text");
  Part(f, site, "canvas", ReadCanvas);
  Part(f, site, "canvasGroup", ReadCanvasGroup);
  Part(f, site, "rectMask", ReadRectMask);
  Part(f, site, "image", ReadImage);
  Part(f, site, "text", ReadText);
  Part(f, site, "button", ReadButton);
  Part(f, site, "scrollbar", ReadScrollbar);
  Part(f, site, "scrollRect", ReadScrollRect);
  Part(f, site, "gridLayout", ReadGridLayout);
  Part(f, site, "inputField", ReadInputField);
  // Each level extends the pointer, so a problem deep down reads like /children/2/image/color. The
  // site passed on lets references inside a child climb back up to this node.
  if (const json* children = f.Take("children")) {
    if (!children->is_array())
      ctx.Problem(pointer / "children", "expected an array of nodes");
    else
      for (size_t i = 0; i < children->size(); ++i)
        ReadNode(ctx, (*children)[i], pointer / "children" / i, &site, node);
  }
  f.Finish();
}

// Only syntax errors end up here. They carry an empty pointer, as there is no tree yet to point
// into.
std::optional<json> Parse(std::string_view text, std::vector<LayoutProblem>& problems) {
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    problems.push_back({"", e.what()});
    return std::nullopt;
  }
}

/// Checks (parent null) or builds a parsed layout; the problems found.
std::vector<LayoutProblem> Run(const json& j, Node* parent, const LayoutHandlers& handlers,
                               const LayoutSprites& sprites) {
  // Having a parent is what makes this a building pass.
  Context ctx{handlers, sprites, parent != nullptr, {}, {}, {}};
  ReadNode(ctx, j, Pointer(), nullptr, parent);
  // Every node exists now, so routes can be followed. Doing this before activation matters to
  // components that use their references in OnEnable, as InputField does to fill its label.
  for (auto& link : ctx.links) link();
  // Last made first, so the root comes last and the whole tree comes alive at once.
  for (auto it = ctx.activations.rbegin(); it != ctx.activations.rend(); ++it)
    it->first->SetActive(it->second);
  return std::move(ctx.problems);
}

/// The parsed layout when it has no problem; else the problems, and nothing.
std::optional<json> Checked(std::string_view text, const LayoutHandlers& handlers,
                            const LayoutSprites& sprites, std::vector<LayoutProblem>& problems) {
  std::optional<json> j = Parse(text, problems);
  // Parse left the list empty when it succeeded, so the assignment loses nothing.
  if (j) problems = Run(*j, nullptr, handlers, sprites);
  // Returns the parsed JSON only when both steps found nothing, so the caller can build from it
  // without parsing again.
  if (!problems.empty()) j.reset();
  return j;
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
  // Binary mode keeps the bytes as stored, without converting line endings.
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

}  // namespace

// The Add overloads wrap each callback into one signature taking the node and an Arg. The ArgKind
// stored beside it is what ReadArg checks, so std::get later finds the type it asks for.
void LayoutHandlers::Add(std::string name, std::function<void()> handler) {
  Put(std::move(name), ArgKind::None, [h = std::move(handler)](Node&, const Arg&) { h(); });
}
void LayoutHandlers::Add(std::string name, std::function<void(int)> handler) {
  Put(std::move(name), ArgKind::Int,
      [h = std::move(handler)](Node&, const Arg& a) { h(std::get<int>(a)); });
}
void LayoutHandlers::Add(std::string name, std::function<void(const std::string&)> handler,
                         std::vector<std::string> texts) {
  Put(
      std::move(name), ArgKind::Text,
      [h = std::move(handler)](Node&, const Arg& a) { h(std::get<std::string>(a)); },
      std::move(texts));
}
// The overloads with a Node& hand on the node of the clicked button.
void LayoutHandlers::Add(std::string name, std::function<void(Node&)> handler) {
  Put(std::move(name), ArgKind::None, [h = std::move(handler)](Node& n, const Arg&) { h(n); });
}
void LayoutHandlers::Add(std::string name, std::function<void(Node&, int)> handler) {
  Put(std::move(name), ArgKind::Int,
      [h = std::move(handler)](Node& n, const Arg& a) { h(n, std::get<int>(a)); });
}
void LayoutHandlers::Add(std::string name, std::function<void(Node&, const std::string&)> handler,
                         std::vector<std::string> texts) {
  Put(
      std::move(name), ArgKind::Text,
      [h = std::move(handler)](Node& n, const Arg& a) { h(n, std::get<std::string>(a)); },
      std::move(texts));
}

const LayoutHandlers::Handler* LayoutHandlers::Find(std::string_view name) const {
  auto it = handlers_.find(std::string(name));
  return it == handlers_.end() ? nullptr : &it->second;
}

std::vector<std::string> LayoutHandlers::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : handlers_) names.push_back(entry.first);
  // Sorted, so the result does not depend on the order in which handlers_ keeps its entries.
  std::sort(names.begin(), names.end());
  return names;
}

// The returned check refers to the library, which must outlive it.
LayoutSprites SpritesOf(const SpriteLibrary& library) {
  return [&library](std::string_view name) { return library.Contains(name); };
}

std::vector<LayoutProblem> ValidateLayoutText(std::string_view text, const LayoutHandlers& handlers,
                                              const LayoutSprites& sprites) {
  std::vector<LayoutProblem> problems;
  // Runs the same check as loading and drops the JSON, so an empty result means the text would
  // load with the same handlers and sprites.
  Checked(text, handlers, sprites, problems);
  return problems;
}

std::vector<LayoutProblem> ValidateLayout(const std::filesystem::path& file,
                                          const LayoutHandlers& handlers,
                                          const LayoutSprites& sprites) {
  std::optional<std::string> text = ReadFile(file);
  if (!text) return {{"", "cannot be read"}};
  return ValidateLayoutText(*text, handlers, sprites);
}

// Gives for example "menu.json: /children/0/name: is missing". A problem with the document as a
// whole, such as a syntax error, has no pointer and leaves out the middle part.
std::string FormatProblem(std::string_view sourceName, const LayoutProblem& problem) {
  if (problem.pointer.empty()) return fmt::format("{}: {}", sourceName, problem.message);
  return fmt::format("{}: {}: {}", sourceName, problem.pointer, problem.message);
}

Node* LoadLayoutText(std::string_view text, std::string_view sourceName, Node& parent,
                     const LayoutHandlers& handlers, const LayoutSprites& sprites) {
  std::vector<LayoutProblem> problems;
  std::optional<json> j = Checked(text, handlers, sprites, problems);
  // All or nothing: one problem is enough to refuse the layout, and every problem found is logged
  // before the parent is touched.
  if (!j) {
    for (auto& problem : problems)
      log::Error("[LoadLayout] {}", FormatProblem(sourceName, problem));
    log::Error("[LoadLayout] {}: refused, nothing was built", sourceName);
    return nullptr;
  }
  // The result is not looked at, because the same readers found no problem in this JSON during the
  // check.
  Run(*j, &parent, handlers, sprites);
  // ReadNode added the layout's root to the parent through AddChild, so it is fetched as the last
  // child.
  return parent.Child(parent.ChildCount() - 1);
}

Node* LoadLayout(const std::filesystem::path& file, Node& parent, const LayoutHandlers& handlers,
                 const LayoutSprites& sprites) {
  std::optional<std::string> text = ReadFile(file);
  if (!text) {
    log::Error("[LoadLayout] {}: cannot be read, nothing was built", file.string());
    return nullptr;
  }
  return LoadLayoutText(*text, file.string(), parent, handlers, sprites);
}

// Goes by the ButtonBinding that ReadButton adds, so a button whose listener was attached in code
// alone is not found. Buttons that are inactive or disabled are left out.
std::vector<Button*> FindButtonsBoundTo(const Scene& scene, std::string_view handler) {
  std::vector<Button*> found;
  for (ButtonBinding* binding : scene.FindObjectsOfType<ButtonBinding>())
    if (binding->handler == handler)
      if (auto* button = binding->node().GetComponent<Button>();
          button && button->IsActiveAndEnabled())
        found.push_back(button);
  return found;
}

}  // namespace engine
