#include "shell/downloadable_pack_list_view.h"

#include <algorithm>

#include "core/game_controller.h"
#include "platform/button.h"
#include "platform/image.h"
#include "platform/layout_element.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "platform/text.h"
#include "playfield/theme.h"
#include "playfield/ui_factory.h"
#include "shell/list_items.h"
#include "shell/shell_ui.h"
#include "shell/downloadable_packs_screen.h"
#include "shell/ui_controller.h"

namespace brenvik {
namespace {

constexpr float kEntryWidth = 960;
constexpr float kEntryHeight = 250;
constexpr float kTextLeft = 200;  // where the texts start, from the entry's left edge
constexpr float kTextWidth = 600;

// A text line of an entry, left-aligned in the text column, centred at y.
Text& EntryLine(GameObject& entry, const std::string& name, float y, float height, int fontSize, Color color,
                bool bold) {
    // The box is placed by its centre, so half the width is added: 200 + 300 = 500 from the
    // entry's left edge, which puts the text's left side at 200.
    GameObject& box = Ui::MakeRect(entry, name, {0, 0.5f}, {kTextLeft + kTextWidth / 2, y}, {kTextWidth, height});
    Text& t = Ui::MakeText(box, "Text", "", fontSize, color, TextAnchor::MiddleLeft, bold);
    t.resizeTextForBestFit = true;
    // Integer arithmetic: size 54 may shrink to 36, and 34 to 22.
    t.resizeTextMinSize = fontSize * 2 / 3;
    t.resizeTextMaxSize = fontSize;
    return t;
}

// A white arrow pointing down on a disc: the pack is still to download.
GameObject& MakeDownloadIcon(GameObject& parent, Vector2 position, float size) {
    GameObject& icon = Ui::MakeRect(parent, "DownloadIcon", {1, 0.5f}, position, {size, size});
    Image& disc = icon.AddComponent<Image>();
    disc.shape = Image::Shape::Circle;
    disc.color = kTheme.button.accent;
    disc.raycastTarget = false;
    const float s = size;
    GameObject& stem = Ui::MakeRect(icon, "Stem", {0.5f, 0.5f}, {0, s * 0.07f}, {s * 0.12f, s * 0.42f});
    Ui::MakePanel(stem, Color::White(), s * 0.06f).raycastTarget = false;
    // Two strokes meeting below the stem: "\" on the left, "/" on the right.
    for (float side : {-1.f, 1.f}) {
        GameObject& head = Ui::MakeRect(icon, "Head", {0.5f, 0.5f}, {side * s * 0.09f, -s * 0.05f},
                                        {s * 0.32f, s * 0.12f});
        const float angle = side * 45.f;
        head.transform().localRotation = angle;
        Ui::MakePanel(head, Color::White(), s * 0.06f).raycastTarget = false;
    }
    GameObject& tray = Ui::MakeRect(icon, "Tray", {0.5f, 0.5f}, {0, -s * 0.27f}, {s * 0.46f, s * 0.1f});
    Ui::MakePanel(tray, Color::White(), s * 0.05f).raycastTarget = false;
    return icon;
}

void OpenPack(const SqlData& row) {
    if (SpecialPacks* sp = SpecialPacks::Instance()) sp->clickSpecialPacksBtnList(row._itemName, row._itmStoreId, row._itemId);
}

}  // namespace

std::string SpecialPackListView::StatusText(const SpecialPacks::PackProgress& p) {
    if (!p.downloaded) return p.failed ? "Download failed. Tap to try again." : "Tap to download";
    if (p.levels == 0) return "No levels in this pack";
    const std::string levels = std::to_string(p.levels) + (p.levels == 1 ? " level" : " levels");
    if (p.completed == 0) return levels;
    if (p.completed >= p.levels) return levels + ", all done";
    return levels + ", " + std::to_string(p.completed) + " done";
}

void SpecialPackListView::Rebuild() {
    SpecialPacks* sp = SpecialPacks::Instance();
    if (!sp || !list || !list->listContainer) return;
    // Destroying waits for the end of the frame: the old entries leave the list at once.
    for (GameObject* old : scene().FindGameObjectsWithTag("Special")) {
        old->SetActive(false);
        old->SetName("Removed");
        GameObject::Destroy(old);
    }
    entries_.clear();
    changesSeen_ = sp->packChanges;
    sp->recallStartForRefres();
    for (size_t i = 0; i < sp->entries.size(); ++i) AddEntry(static_cast<int>(i), sp->entries[i]);
    list->SetHasPacks(!sp->entries.empty());
}

void SpecialPackListView::AddEntry(int index, const SpecialPacks::ListEntry& row) {
    GameObject& obj = Ui::MakeRect(*list->listContainer, "SpecialPack_" + std::to_string(index), {0.5f, 1}, {0, 0},
                                   {kEntryWidth, kEntryHeight});
    obj.SetTag("Special");
    auto& layout = obj.AddComponent<LayoutElement>();
    layout.preferredHeight = layout.minHeight = kEntryHeight;
    Image& panel = Ui::MakePanel(obj, kTheme.list.item, 34);
    auto& button = Ui::AddButton(obj);
    button.targetGraphic = &panel;
    const SqlData data = row.row;
    button.onClick.AddListener([data] { OpenPack(data); });

    // The picture on a soft frame, or the frame alone when it did not decode.
    // Pack pictures are the pack's portrait background.
    GameObject& frame = Ui::MakeRect(obj, "PictureFrame", {0, 0.5f}, {100, 0}, {134, 222});
    Ui::MakePanel(frame, kTheme.list.lockedItem, 22).raycastTarget = false;
    GameObject& picture = Ui::MakeRect(frame, "SpecialPacksItm_image", {0.5f, 0.5f}, {0, 0},
                                         SpecialPacks::kListPictureSize);
    Image& image = picture.AddComponent<Image>();
    image.raycastTarget = false;
    image.preserveAspect = true;
    image.sprite = row.picture;
    picture.SetActive(row.picture != nullptr);

    Entry entry;
    entry.folder = row.folder;
    EntryLine(obj, "SpecialPacksItm_name", 68, 70, 54, kTheme.list.ink, true).text = row.row._itemName;
    Text& desc = EntryLine(obj, "SpecialPacksItm_desc", 0, 80, 34, kTheme.list.inkSoft, false);
    desc.text = row.row._itemDecs;
    desc.resizeTextMinSize = 24;
    entry.status = &EntryLine(obj, "Status", -66, 48, 36, kTheme.button.accent, true);

    GameObject& bar = Ui::MakeRect(obj, "DownloadBar", {0, 0.5f}, {kTextLeft + kTextWidth / 2, -102}, {kTextWidth, 14});
    Ui::MakePanel(bar, kTheme.list.track, 7).raycastTarget = false;
    GameObject& fill = Ui::MakeRect(bar, "Fill", {0.5f, 0.5f}, {0, 0}, {0, 0});
    fill.transform().StretchToParent();
    entry.fill = &fill.AddComponent<Image>();
    entry.fill->color = kTheme.button.accent;
    entry.fill->raycastTarget = false;
    entry.fill->type = Image::Type::Filled;
    entry.fill->fillMethod = Image::FillMethod::Horizontal;
    entry.fill->fillAmount = 0;
    entry.bar = &bar;
    bar.SetActive(false);

    entry.openIcon = &ShellUi::MakePlayIcon(obj, "OpenIcon", {1, 0.5f}, {-70, 0}, 84, kTheme.button.go);
    entry.doneIcon = &ShellUi::MakeCheckIcon(obj, "DoneIcon", {1, 0.5f}, {-70, 0}, 84);
    entry.downloadIcon = &MakeDownloadIcon(obj, {-70, 0}, 84);

    SpecialPacks* sp = SpecialPacks::Instance();
    ShowProgress(entry, sp ? sp->Progress(entry.folder) : SpecialPacks::PackProgress{});
    entries_.push_back(entry);
}

void SpecialPackListView::ShowProgress(Entry& entry, const SpecialPacks::PackProgress& progress) {
    entry.bar->SetActive(false);
    entry.status->text = StatusText(progress);
    entry.status->color = progress.downloaded ? kTheme.list.downloaded : progress.failed ? kTheme.list.failed : kTheme.button.accent;
    const bool allDone = progress.downloaded && progress.levels > 0 && progress.completed >= progress.levels;
    entry.doneIcon->SetActive(allDone);
    entry.openIcon->SetActive(progress.downloaded && !allDone);
    entry.downloadIcon->SetActive(!progress.downloaded);
}

void SpecialPackListView::Update() {
    SpecialPacks* sp = SpecialPacks::Instance();
    if (!sp) return;
    // An archive came (and was unpacked) or failed, perhaps within one frame, or a pack that
    // would not open was removed: show what the device holds now.
    if (sp->packChanges != changesSeen_) {
        changesSeen_ = sp->packChanges;
        for (Entry& entry : entries_) ShowProgress(entry, sp->Progress(entry.folder));
    }
    for (Entry& entry : entries_) {
        auto download = entry.folder.empty() ? sp->downloads.end() : sp->downloads.find(entry.folder);
        if (download != sp->downloads.end()) {
            long long received = 0, total = 0;
            if (download->second) {
                received = download->second->received.load();
                total = download->second->total.load();
            }
            const int percent = total > 0 ? static_cast<int>(std::clamp(received * 100 / total, 0LL, 100LL)) : -1;
            entry.bar->SetActive(true);
            entry.fill->fillAmount = percent < 0 ? 0.f : percent / 100.f;
            entry.status->text = percent < 0 ? "Downloading..." : "Downloading " + std::to_string(percent) + "%";
            entry.status->color = kTheme.list.inkSoft;
        }
    }
}

std::vector<std::string> SpecialPackListView::StatusTexts() const {
    std::vector<std::string> out;
    for (const Entry& entry : entries_) out.push_back(entry.status->text);
    return out;
}

void SpecialPackListView::ShowOpenedPackLevels() {
    UIController* ui = UIController::Instance();
    SpecialPacks* sp = SpecialPacks::Instance();
    GameController* gc = GameController::Instance();
    if (!ui || !sp || !ui->levelListContainer || !ui->levelItemUIPrefab) return;

    // The list belongs to the configured special pack, shown under the name of the one opened.
    const auto& configured = gc ? gc->Special_PackInfos() : std::vector<PackInfo>{};
    // Held in a member because the controller receives pointers to it and its category; they must
    // stay valid after this method returns.
    levelListPack_ = configured.empty() ? PackInfo{} : configured.front();
    // Guarantees one category, so the front() calls below are valid even when no special pack is
    // configured.
    if (levelListPack_.categoryInfos.empty()) levelListPack_.categoryInfos.emplace_back();
    // The folder name serves as title unless an entry with that folder supplies a display name.
    std::string title = sp->selectedSpPackNm;
    for (const SpecialPacks::ListEntry& e : sp->entries)
        if (e.folder == sp->selectedSpPackNm) title = e.row._itemName;
    levelListPack_.packName = "Special pack";
    levelListPack_.color = SpecialPacks::ParseColour(sp->ColorCode);
    levelListPack_.categoryInfos.front().displayName = title;
    ui->selectedPackInfo = &levelListPack_;
    ui->selectedCategoryInfo = &levelListPack_.categoryInfos.front();
    ui->selectedSpecialPackName = sp->spPckName;
    // Coming back from a level the top bar has already been filled for the level played.
    if (ui->topBarPackText) ui->topBarPackText->text = levelListPack_.packName;
    if (ui->topBarCategoryText) ui->topBarCategoryText->text = title;

    // The items shown before go back first, so the loop can reuse them and no level of an earlier
    // pack stays listed.
    ui->levelItemUIPool.ReturnAllObjectsToPool();
    if (ui->emptyLevelListText) ui->emptyLevelListText->SetActive(sp->levelEntries.empty());
    for (const SpecialPacks::LevelEntry& entry : sp->levelEntries) {
        GameObject& obj = ui->levelItemUIPool.GetObject(*ui->levelListContainer);
        obj.SetName("Level_" + std::to_string(entry.index));
        auto* item = obj.GetComponent<LevelItemUI>();
        // entry.index is a position in specialLvlData, not in levelEntries, and must be in range
        // because the access is unchecked.
        item->Setup(sp->specialLvlData[static_cast<size_t>(entry.index)], levelListPack_.color, entry.locked,
                    entry.completed);
        // Pooled items may carry values from an earlier use, so both the index and the callback
        // are set each time. The callback captures nothing and finds SpecialPacks when tapped.
        item->Index = entry.index;
        item->OnListItemClicked = [](int index, const std::any&) {
            if (SpecialPacks* s = SpecialPacks::Instance()) s->OnLevelSelected_For_SplPack(index);
        };
    }
}

}  // namespace brenvik
