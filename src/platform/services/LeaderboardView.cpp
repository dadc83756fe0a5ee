/*
 * Shows a board of best scores as a panel over the game, built once from the data given to Open.
 * Open closes an earlier view, makes the canvas and has Build lay out the card. Build shows a
 * message when the scores are unreadable or there are none, and has AddRow place each entry, cell
 * by cell through Column. The backdrop and the close button both end in Close. The rows do not
 * follow later scores; that takes another Open.
 */
#include "platform/services/LeaderboardView.h"

#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiParts.h"

using ui_parts::Label;
using ui_parts::Place;
using ui_parts::UiSprite;

namespace {
// The game's menu colours.
constexpr Rgba32 kWhite{255, 255, 255, 255};
constexpr Rgba32 kGold{255, 224, 102, 255};
constexpr Rgba32 kPale{190, 212, 240, 255};
constexpr Rgba32 kNavy{23, 48, 77, 255};

constexpr float kRowHeight = 92;
constexpr float kRowsTop = -310;  // from the card's top edge to the first row's centre
constexpr float kRowWidth = 800;

// "YYYY-MM-DD HH:MM:SS" -> "YYYY-MM-DD".
std::string DateOf(const std::string& reportedAt) {
    // Without a space find returns npos, and substr then gives the whole text back.
    return reportedAt.substr(0, reportedAt.find(' '));
}

// `left` counts from the row's left edge, while Label takes the offset of the text's centre from
// the row's centre. For left 114 and width 186 that is 114 + 93 - 400 = -193.
Text* Column(GameObject* row, const char* name, const std::string& text, float left, float width,
             int fontSize, Rgba32 color, bool bold, const char* alignment) {
    Text* t = Label(row, name, text, {left + width / 2 - kRowWidth / 2, 0}, {width, kRowHeight},
                    fontSize, color, bold);
    t->alignment = alignment;
    return t;
}
}  // namespace

LeaderboardView* LeaderboardView::Current() {
    return instance.get();
}

LeaderboardView* LeaderboardView::Open(Board board) {
    // Two views would share the same sorting order and shortcuts, so the old one goes first.
    if (LeaderboardView* open = instance.get()) open->Close();
    Scene& scene = Scene::Current();
    GameObject* root = scene.CreateObject("Leaderboard");
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    root->AddComponent<RectTransform>()->size = canvas->referenceResolution;
    auto* view = root->AddComponent<LeaderboardView>();
    view->Build(board);
    instance = view;
    return view;
}

void LeaderboardView::Close() {
    // Clears the reference only when it points to this view, so closing an older view cannot lose
    // track of a newer one.
    if (instance.get() == this) instance = Ref<LeaderboardView>();
    // Off the screen at once, so no later press this frame lands on it.
    gameObject().SetActive(false);
    Scene::Current().Destroy(&gameObject());
}

void LeaderboardView::Build(const Board& board) {
    GameObject& root = gameObject();

    // A press outside the card closes the view; none reaches the game under it.
    GameObject* backdrop = Scene::Current().CreateObject("Backdrop", &root);
    auto* full = backdrop->AddComponent<RectTransform>();
    full->stretch = true;
    full->size = {0, 0};
    backdrop->AddComponent<Image>()->color = {6, 14, 32, 225};
    auto* outside = backdrop->AddComponent<Button>();
    outside->pressedDarken = 0;
    outside->AddListener([this] { Close(); });

    GameObject* card = Place(&root, "Card", {0.5f, 0.5f}, {0, 40}, {900, 1560});
    auto* panel = card->AddComponent<Image>();
    panel->sprite = UiSprite("panel_bg.svg");
    panel->preserveAspect = false;
    // The card takes presses itself; otherwise one on the panel would fall through to the backdrop
    // and close the view.
    panel->blocksPointer = true;

    Place(card, "Icon", {0.5f, 1}, {0, -45}, {110, 110})->AddComponent<Image>()->sprite =
        UiSprite("leaderboard.svg");
    Label(card, "Title", "BEST SCORES", {0, 568}, {800, 110}, 88, kWhite, true);

    // Has no height and sits at the card's top edge, so the rows' negative offsets count down from
    // that edge.
    GameObject* rows = Place(card, "Rows", {0.5f, 1}, {0, 0}, {kRowWidth, 0});
    if (!board.readable) {
        Label(card, "Empty", "The scores cannot be read", {0, 40}, {800, 80}, 54, kWhite, true);
        // The hint comes with the board, as the reason for unreadable scores is known to whoever
        // filled it.
        Label(card, "Hint", board.hint, {0, -40}, {800, 60}, 40, kPale);
    } else if (board.best.empty()) {
        Label(card, "Empty", "No scores yet", {0, 40}, {800, 90}, 64, kWhite, true);
        Label(card, "Hint", "Your best runs will show here.", {0, -50}, {800, 60}, 40, kPale);
    }
    bool lastRunListed = false;
    for (size_t i = 0; i < board.best.size() && i < static_cast<size_t>(kRows); ++i) {
        const auto& entry = board.best[i];
        // Compared by id, not by score, since two runs may have the same score and only one of
        // them is the last.
        const bool last = board.lastRun && board.lastRun->id == entry.id;
        lastRunListed = lastRunListed || last;
        // "1." rather than "1": beside the score, a bare rank read as part of it ("1 8").
        AddRow(*rows, static_cast<int>(i), (std::to_string(i + 1) + ".").c_str(), entry, last);
    }
    // A last run below the best ten still shows, under them and apart.
    if (board.lastRun && !lastRunListed && !board.best.empty())
        AddRow(*rows, kRows, "", *board.lastRun, true);

    GameObject* close = Place(card, "Close", {0.5f, 0}, {0, 40}, {520, 150});
    close->AddComponent<Image>()->sprite = UiSprite("button_bg.svg");
    auto* button = close->AddComponent<Button>();
    // Enter or a gamepad's A presses it as the first focus; Esc or B as "back".
    button->shortcuts = {"back"};
    button->firstFocus = true;
    button->AddListener([this] { Close(); });
    Label(close, "Label", "CLOSE", {0, 0}, {400, 100}, 64, kNavy, true);
}

// `index` counts from 0 and sets the row's name, its height on the card and its striping. kRows
// itself is the slot for a last run outside the list, which Build passes with an empty rank.
// kRowsTop is a centre line, so half a row is added to get the row's top edge: index 1 gives -310
// - 92 + 46 = -356.
void LeaderboardView::AddRow(GameObject& parent, int index, const char* rank,
                             const SqliteLeaderboard::Entry& entry, bool lastRun) {
    // The row below the best ten stands a little apart.
    const float gap = index >= kRows ? 30 : 0;
    const std::string name = "Row" + std::to_string(index + 1);
    GameObject* row =
        Place(&parent, name.c_str(), {0.5f, 1},
              {0, kRowsTop - index * kRowHeight - gap + kRowHeight / 2}, {kRowWidth, kRowHeight});
    // The last run's band takes the place of the stripe, so an odd row never gets both. Both are
    // 92 - 8 = 84 high, which leaves a gap of 8 between neighbouring bands.
    if (lastRun) {
        auto* band = Place(row, "Mark", {0.5f, 0.5f}, {0, 0}, {kRowWidth, kRowHeight - 8})
                         ->AddComponent<Image>();
        band->color = {255, 201, 40, 70};
    } else if (index % 2 == 1) {
        Place(row, "Stripe", {0.5f, 0.5f}, {0, 0}, {kRowWidth, kRowHeight - 8})
            ->AddComponent<Image>()
            ->color = {255, 255, 255, 18};
    }
    const Rgba32 strong = lastRun ? kGold : kWhite;
    // Wide enough for "10." at its full size.
    Column(row, "Rank", rank, 0, 96, 48, lastRun ? kGold : kPale, true, "right");
    // The columns must not overlap within kRowWidth: the rank ends at 96, the score runs from 114
    // to 300, the tag to 530 and the date to 790 of 800. Widening one means moving those to its
    // right.
    Column(row, "Score", std::to_string(entry.score), 114, 186, 58, strong, true, "left");
    Column(row, "Tag", lastRun ? "LAST RUN" : "", 300, 230, 30, kGold, true, "center");
    Column(row, "Date", DateOf(entry.reportedAt), 530, 260, 36, lastRun ? kGold : kPale, false,
           "right");
}
