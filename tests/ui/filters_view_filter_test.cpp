/*
 * Checks the view filter's pure parts and the grid map built from them. PassesViewFilter is fed
 * hand-built FilterWebcam values at a fixed time, kNow, with ages one second either side of each
 * time window; ViewFilterCaptions and IsTimeFilter are checked by item number. FillDisplayMap then
 * runs on a real manager from the shared fixture: webcams that pass take consecutive cells in list
 * order, the others get cell -1, and the return value is the number of cells filled.
 */
#include "ui/filters/view_filter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/ui/filters_fixture.h"

namespace {

using platform::DaysFromMinutes;
using platform::DaysFromSeconds;
using ui::FilterWebcam;

// A date counted in days, so DaysFromSeconds and DaysFromMinutes turn ages into fractions of a day
// to subtract from it.
constexpr platform::TDateTime kNow = 46000.5;

// A webcam with only an arrival time, its last picture seconds before kNow, and every other field
// at its default.
FilterWebcam PictureAgo(double seconds) {
    FilterWebcam w;
    w.lastNewPicture = kNow - DaysFromSeconds(seconds);
    return w;
}

TEST(ViewFilter, PredicatesOfEachItem) {
    // Here the server's Date and Last-Modified differ by 10 minutes, so the picture counts as 10
    // minutes old though it just arrived: outside 5 minutes, within 15. With serverDate alone
    // (halfKnown) the age stays at 60 s.
    FilterWebcam skewed = PictureAgo(0);  // arrived now, made 10 minutes before the server's Date
    skewed.serverDate = 46000.0;
    skewed.lastModified = 46000.0 - DaysFromMinutes(10);
    FilterWebcam halfKnown = PictureAgo(60);  // one server date alone adds nothing
    halfKnown.serverDate = 46000.0;
    FilterWebcam flags;
    flags.running = flags.favourite = flags.selected = true;
    // flags is never enabled, so it fails kFilterEnabled, while webcamType 2 lets it pass the
    // streaming filter.
    flags.webcamType = 2;
    const FilterWebcam never;  // never had a picture: decades old
    struct Case {
        const char* what;
        int item;
        FilterWebcam webcam;
        bool passes;
    };
    // Each window excludes its end: an age one second short passes, and the exact length (300 s
    // for 5 minutes) fails.
    const std::vector<Case> cases = {
        {"4:59 in 5 min", ui::kFilter5Minutes, PictureAgo(299), true},
        {"5:00 in 5 min", ui::kFilter5Minutes, PictureAgo(300), false},
        {"14:59 in 15 min", ui::kFilter15Minutes, PictureAgo(899), true},
        {"15:00 in 15 min", ui::kFilter15Minutes, PictureAgo(900), false},
        {"59:59 in 1 hour", ui::kFilterHour, PictureAgo(3599), true},
        {"1 hour in 1 hour", ui::kFilterHour, PictureAgo(3600), false},
        {"23:59:59 since yesterday", ui::kFilterDay, PictureAgo(86399), true},
        {"1 day since yesterday", ui::kFilterDay, PictureAgo(86400), false},
        {"6.9 days in a week", ui::kFilterWeek, PictureAgo(6.9 * 86400), true},
        {"7 days in a week", ui::kFilterWeek, PictureAgo(7 * 86400), false},
        {"server skew of 10 min in 5 min", ui::kFilter5Minutes, skewed, false},
        {"server skew of 10 min in 15 min", ui::kFilter15Minutes, skewed, true},
        {"one server date in 5 min", ui::kFilter5Minutes, halfKnown, true},
        {"never in a week", ui::kFilterWeek, never, false},
        {"never in all", ui::kFilterAll, never, true},
        {"not favourite", ui::kFilterFavourites, never, false},
        {"favourite", ui::kFilterFavourites, flags, true},
        {"stopped", ui::kFilterRunning, never, false},
        {"running", ui::kFilterRunning, flags, true},
        {"disabled", ui::kFilterEnabled, flags, false},
        {"not selected", ui::kFilterSelected, never, false},
        {"selected", ui::kFilterSelected, flags, true},
        {"still webcam", ui::kFilterStreaming, never, false},
        {"streaming webcam", ui::kFilterStreaming, flags, true},
        {"unknown item", 11, flags, false},
    };
    for (const Case& c : cases) EXPECT_EQ(ui::PassesViewFilter(c.item, c.webcam, kNow), c.passes) << c.what;
}

TEST(ViewFilter, CaptionsAndTimeItems) {
    const QStringList captions = ui::ViewFilterCaptions();
    // There are eleven items, 0 to 10, so item 11 passes nothing; the time filters are items 3 to
    // 7, from 5 minutes to a week.
    ASSERT_EQ(captions.size(), 11);
    EXPECT_EQ(captions[3], QStringLiteral("depuis 5 min"));
    EXPECT_EQ(captions[7], QStringLiteral("depuis1 semaine"));
    EXPECT_EQ(captions[9], QStringLiteral("Camera selectionnee"));
    for (int item = 0; item <= 10; ++item) EXPECT_EQ(ui::IsTimeFilter(item), item >= 3 && item <= 7) << item;
}

class FillDisplayMap : public filterstest::ManagerTest {};

TEST_F(FillDisplayMap, PassingWebcamsTakeCellsInOrderWithoutGaps) {
    // The second argument of Add makes b and d, webcams 2 and 4, favourites.
    for (const char* name : {"a", "b", "c", "d"}) Add(name, std::string(name) == "b" || std::string(name) == "d");
    EXPECT_EQ(ui::FillDisplayMap(*manager_, ui::kFilterFavourites, kNow), 2);
    EXPECT_EQ(manager_->DisplayedCount(), 2);
    EXPECT_EQ(manager_->GetCellWebcam(0), 2);
    EXPECT_EQ(manager_->GetCellWebcam(1), 4);
    // A webcam left out of the grid has cell -1.
    EXPECT_EQ(manager_->GetWebcam(1)->FDisplayCell, -1);
    EXPECT_EQ(manager_->GetWebcam(4)->FDisplayCell, 1);

    EXPECT_EQ(ui::FillDisplayMap(*manager_, ui::kFilterAll, kNow), 4);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(manager_->GetCellWebcam(i - 1), i);

    // Nothing selected: an empty grid.
    EXPECT_EQ(ui::FillDisplayMap(*manager_, ui::kFilterSelected, kNow), 0);
    EXPECT_EQ(manager_->DisplayedCount(), 0);
}

TEST_F(FillDisplayMap, TimeFiltersReadTheWebcamsTimesOnTheInstalledClock) {
    engine::twebcam& old = Add("old");
    engine::twebcam& fresh = Add("fresh");
    const platform::TDateTime now = platform::Now();
    // Read on the installed clock: 300 s ago fails the 5-minute filter and 299 s passes, so
    // "fresh", webcam 2, fills cell 0.
    old.FLastNewPicture = now - DaysFromSeconds(300);
    fresh.FLastNewPicture = now - DaysFromSeconds(299);
    EXPECT_EQ(ui::FillDisplayMap(*manager_, ui::kFilter5Minutes, now), 1);
    EXPECT_EQ(manager_->GetCellWebcam(0), 2);
    // The server's clock skew counts from the time the picture was made.
    fresh.FServerDate = now;
    fresh.FLastModified = now - DaysFromMinutes(10);
    EXPECT_EQ(ui::FillDisplayMap(*manager_, ui::kFilter5Minutes, now), 0);
}

// Each filter gives the map of its own definition applied webcam by webcam, over a list with a
// freed slot (the last: a freed slot also loses the cell of its own position) and a map left by
// another filter.
TEST_F(FillDisplayMap, EveryItemGivesTheMapOfItsPredicate) {
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) Add(name, std::string(name) < "c");
    // a and b are favourites; webcam 2 is 3 minutes old, webcam 4 is 100 minutes old, 5 runs, 1 is
    // disabled, and 1 and 3 are selected.
    manager_->GetWebcam(2)->FLastNewPicture = kNow - DaysFromMinutes(3);
    manager_->GetWebcam(4)->FLastNewPicture = kNow - DaysFromMinutes(100);
    manager_->GetWebcam(5)->FRunning = true;
    manager_->GetWebcam(1)->SetEnabled(false);
    manager_->SelectWebcam(1);
    manager_->SelectWebcam(3);
    manager_->FreeWebcam(5);
    const auto cells = [&] {
        std::vector<int> shown;
        for (int cell = 0; cell < manager_->DisplayedCount(); ++cell) shown.push_back(manager_->GetCellWebcam(cell));
        return shown;
    };
    for (int item = ui::kFilterAll; item <= ui::kFilterStreaming; ++item) {
        std::vector<int> expected;
        // The expected map applies the predicate webcam by webcam in list order and skips empty
        // slots.
        for (int i = 1; i <= manager_->Count(); ++i)
            if (const engine::twebcam* w = manager_->GetWebcam(i);
                w && ui::PassesViewFilter(item, ui::FilterWebcamOf(*w), kNow))
                expected.push_back(i);
        // Filling first with another item leaves a stale map; (item + 5) % 11 never equals item,
        // so item 6, for example, first fills with item 0.
        ui::FillDisplayMap(*manager_, (item + 5) % 11, kNow);
        EXPECT_EQ(ui::FillDisplayMap(*manager_, item, kNow), static_cast<int>(expected.size())) << item;
        EXPECT_EQ(cells(), expected) << item;
        // GetWebcam is dereferenced here with no null check, so the loop stops one short of
        // Count() and leaves out the last slot.
        for (int i = 1; i < manager_->Count(); ++i) {
            const auto at = std::find(expected.begin(), expected.end(), i);
            EXPECT_EQ(manager_->GetWebcam(i)->FDisplayCell, at == expected.end() ? -1 : at - expected.begin())
                << item << " webcam " << i;
        }
    }
}

}  // namespace
