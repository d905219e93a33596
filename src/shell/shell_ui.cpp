#include "shell/shell_ui.h"

#include "platform/content_size_fitter.h"
#include "platform/image.h"
#include "platform/layout_group.h"
#include "platform/rect_mask.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/scroll_rect.h"
#include "platform/text.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"

namespace brenvik::ShellUi {
namespace {

// Positions count from the parent's centre. Touches pass through the shape, so an icon on a button
// does not swallow the press.
Image& Shape(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, Color color,
             Image::Shape shape, float rotation = 0, float radius = 0) {
    GameObject& obj = Ui::MakeRect(parent, name, {0.5f, 0.5f}, position, size);
    obj.transform().localRotation = rotation;
    auto& img = obj.AddComponent<Image>();
    img.shape = shape;
    img.cornerRadius = radius;
    img.color = color;
    img.raycastTarget = false;
    return img;
}

}  // namespace

GameObject& MakeLockIcon(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                         float s, Color color) {
    GameObject& icon = Ui::MakeRect(parent, name, anchor, position, {s, s});
    // Shackle: a ring made of a disc with a hole, behind the body.
    GameObject& shackle = Shape(icon, "Shackle", {0, s * 0.14f}, {s * 0.56f, s * 0.6f}, color,
                                Image::Shape::Circle).gameObject();
    Shape(shackle, "Hole", {0, -s * 0.02f}, {s * 0.34f, s * 0.4f}, kTheme.list.lockHole, Image::Shape::Circle);
    Shape(icon, "Body", {0, -s * 0.2f}, {s * 0.78f, s * 0.56f}, color, Image::Shape::RoundedRectangle, 0,
          s * 0.1f);
    Shape(icon, "Keyhole", {0, -s * 0.2f}, {s * 0.1f, s * 0.22f}, kTheme.list.lockHole,
          Image::Shape::RoundedRectangle, 0, s * 0.05f);
    return icon;
}

GameObject& MakeCheckIcon(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                          float s) {
    GameObject& icon = Ui::MakeRect(parent, name, anchor, position, {s, s});
    GameObject& disc = Shape(icon, "Disc", {0, 0}, {s, s}, kTheme.list.check, Image::Shape::Circle).gameObject();
    Shape(disc, "Short", {-s * 0.14f, -s * 0.06f}, {s * 0.26f, s * 0.11f}, Color::White(),
          Image::Shape::RoundedRectangle, -45, s * 0.05f);
    Shape(disc, "Long", {s * 0.08f, s * 0.02f}, {s * 0.48f, s * 0.11f}, Color::White(),
          Image::Shape::RoundedRectangle, 48, s * 0.05f);
    return icon;
}

GameObject& MakePlayIcon(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 position,
                         float s, Color disc) {
    GameObject& icon = Ui::MakeRect(parent, name, anchor, position, {s, s});
    GameObject& back = Shape(icon, "Disc", {0, 0}, {s, s}, disc, Image::Shape::Circle).gameObject();
    // A right-pointing triangle from three bars would be fussy; a rotated square clipped by
    // nothing reads as an arrow head well enough at this size.
    Shape(back, "Arrow", {s * 0.02f, 0}, {s * 0.34f, s * 0.34f}, Color::White(), Image::Shape::RoundedRectangle,
          45, s * 0.04f);
    // Turns the square into an arrow head by painting over its left part in the disc's colour, so
    // it must come after the arrow. For s = 100 the square reaches from about -22 to 26 and the
    // cut covers -29 to -3, leaving the point on the right.
    Shape(back, "Cut", {-s * 0.16f, 0}, {s * 0.26f, s * 0.56f}, disc, Image::Shape::Rectangle);
    return icon;
}

GameObject& MakeScrollView(GameObject& parent, const std::string& name, float top, float bottom,
                           ScrollRect** scrollOut) {
    Scene& scene = parent.scene();
    GameObject& view = scene.CreateObject(name, &parent);
    view.transform().StretchToParent();
    // On a stretched rectangle sizeDelta is added to the parent's size. With top 310 and bottom 40
    // the view is 350 shorter than its parent and its centre moves by (40 - 310) / 2 = -135, which
    // puts the edges at exactly those insets.
    view.transform().sizeDelta = {0, -(top + bottom)};
    view.transform().anchoredPosition = {0, (bottom - top) / 2};
    view.AddComponent<RectMask>();
    view.AddComponent<Image>().color = Color::Clear();  // drag anywhere in the view
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;

    GameObject& content = scene.CreateObject("Content", &view);
    content.transform().anchorMin = {0, 1};
    content.transform().anchorMax = {1, 1};
    // With the pivot at the top edge the content grows downwards when the fitter changes its
    // height; a centred pivot would make it grow both ways.
    content.transform().pivot = {0.5f, 1};
    content.transform().sizeDelta = {0, 0};
    content.AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = &content.transform();
    if (scrollOut) *scrollOut = &scroll;
    return content;
}

GameObject& MakeScrollList(GameObject& parent, const std::string& name, float top, float bottom,
                           float spacing, ScrollRect** scrollOut) {
    GameObject& content = MakeScrollView(parent, name, top, bottom, scrollOut);
    auto& column = content.AddComponent<VerticalLayoutGroup>();
    column.spacing = spacing;
    column.padding = {40, 40, 20, 40};
    column.childAlignment = TextAnchor::UpperCenter;
    column.childForceExpandHeight = false;
    column.childForceExpandWidth = false;
    // Children keep the size they set themselves, so each row needs its own width and height.
    column.childControlHeight = false;
    column.childControlWidth = false;
    return content;
}

Text& MakeHeading(GameObject& parent, const std::string& text) {
    GameObject& box = Ui::MakeRect(parent, "Heading", {0.5f, 1}, {0, -230}, {960, 120});
    Ui::MakePanel(box, kTheme.screen.backing, 60).raycastTarget = false;  // the picture behind may be light
    Text& t = Ui::MakeText(box, "Text", text, 72, kTheme.gold);
    t.resizeTextForBestFit = true;
    t.resizeTextMinSize = 36;
    t.resizeTextMaxSize = 72;
    return t;
}

PopupParts MakePopupFrame(GameObject& layer, const std::string& id, Vector2 cardSize) {
    GameObject& root = layer.scene().CreateObject("Popup_" + id, &layer);
    root.transform().StretchToParent();
    root.AddComponent<Image>().color = kTheme.card.backdrop;  // takes the touches behind the card
    GameObject& card = Ui::MakeRect(root, "Card", {0.5f, 0.5f}, {0, 0}, cardSize);
    Ui::MakePanel(card, kTheme.card.fill, 56);
    return {&root, &card};
}

Text& MakeCardTitle(GameObject& card, const std::string& text, float fromTop, int fontSize) {
    GameObject& title = Ui::MakeRect(card, "Title", {0.5f, 1}, {0, -fromTop}, {0, 130});
    title.transform().anchorMin = {0, 1};
    title.transform().anchorMax = {1, 1};
    title.transform().sizeDelta = {-80, 130};
    Text& t = Ui::MakeText(title, "Text", text, fontSize, kTheme.card.title);
    t.resizeTextForBestFit = true;
    t.resizeTextMinSize = 28;
    t.resizeTextMaxSize = fontSize;
    return t;
}

Text& MakeCardLine(GameObject& card, const std::string& name, const std::string& text, float y, int fontSize,
                   float height) {
    GameObject& line = Ui::MakeRect(card, name, {0.5f, 0.5f}, {0, y}, {0, height});
    line.transform().anchorMin = {0, 0.5f};
    line.transform().anchorMax = {1, 0.5f};
    line.transform().sizeDelta = {-80, height};
    Text& t = Ui::MakeText(line, "Text", text, fontSize, kTheme.card.text, TextAnchor::MiddleCenter, false);
    t.resizeTextForBestFit = true;
    t.resizeTextMinSize = 20;
    t.resizeTextMaxSize = fontSize;
    return t;
}

}  // namespace brenvik::ShellUi
