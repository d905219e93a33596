// The advertising manager against a scripted network: when consent is needed and what it
// unblocks, the consent values, one handler for several kinds, retries, the one-full-screen
// rule, the relayed callbacks and the interstitial pacing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/save_manager.h"
#include "platform/scene.h"
#include "shell/mobile_ads_manager.h"

namespace brenvik {
namespace {
namespace fs = std::filesystem;

// A network whose loads wait until the test reports them.
class ScriptedNetwork : public AdNetworkHandler {
  public:
    // Raw pointers in the order the handlers were made. The manager owns the handlers, so an entry
    // dangles once its scene is gone; a test that builds again clears the list first.
    static std::vector<ScriptedNetwork*>& Made() {
        static std::vector<ScriptedNetwork*> made;
        return made;
    }
    // One entry per Do call, in order. Tests count entries through Count, read the last one, or
    // clear the log to look at a single step.
    std::vector<std::string> calls;

    std::string LogTag() const override { return "Scripted"; }

  protected:
    // Preloads each enabled kind at once, so straight after a start the log already holds one load
    // per enabled kind. The retry and pacing tests count on from that first load.
    void DoInitialize() override {
        calls.push_back("init");
        isInitialized = true;
        if (bannerAdsEnabled) PreLoadBannerAd();
        if (interstitialAdsEnabled) PreLoadInterstitialAd();
        if (rewardAdsEnabled) PreLoadRewardAd();
    }
    void DoLoadBannerAd() override {
        calls.push_back("loadBanner");
        // The banner state is set by hand here, unlike the other two kinds, which only notify. The
        // retry test has to undo it by hand as well.
        BannerAdState = AdState::Loading;
        NotifyBannerAdLoading();
    }
    void DoShowBannerAd() override { calls.push_back("showBanner"); }
    void DoHideBannerAd() override { calls.push_back("hideBanner"); }
    // Stops at loading. Nothing is loaded or failed until the test calls the matching Notify
    // method, which gives it control over the timing of each outcome.
    void DoLoadInterstitialAd() override {
        calls.push_back("loadInterstitial");
        NotifyInterstitialAdLoading();
    }
    // Reports only that showing began. The test itself sends shown and closed, so it can check
    // what the manager does between these stages.
    void DoShowInterstitialAd() override {
        calls.push_back("showInterstitial");
        NotifyInterstitialAdShowing();
    }
    void DoLoadRewardAd() override {
        calls.push_back("loadReward");
        NotifyRewardAdLoading();
    }
    void DoShowRewardAd() override {
        calls.push_back("showReward");
        NotifyRewardAdShowing();
    }
    // Logs the value in force at the moment of the call, so the log proves that consentStatus was
    // already updated when the handler was told.
    void ConsentStatusUpdated() override { calls.push_back(std::string("consent ") + Name(consentStatus)); }
    // Not zero, so a height of 0 from the manager can only mean that no banner handler was asked.
    float DoGetBannerHeightInPixels() override { return 150; }
    BannerPosition DoGetBannerPosition() override { return BannerPosition::Bottom; }
};

// Runs during static initialisation, before any test, so the id is known when the first manager
// starts. The pointer is noted before ownership passes to the caller; moving the unique_ptr leaves
// the object where it is.
const bool kScripted = MobileAdsManager::RegisterNetwork("Scripted", [](MobileAdsManager&) {
    auto handler = std::make_unique<ScriptedNetwork>();
    ScriptedNetwork::Made().push_back(handler.get());
    return handler;
});

struct RecordingPopups : IPopupOpener {
    std::vector<std::string> opened;
    bool Open(PopupRequest request) override {
        opened.push_back(request.id);
        return true;
    }
    void Enqueue(PopupRequest request, bool) override { opened.push_back(request.id); }
};

// What the EEA check's request answers.
struct Answer {
    // Handed to the request callback together with body, which carries the error text when ok is
    // false.
    bool ok;
    std::string body;
};
const Answer kInEEA{true, R"({"is_request_in_eea_or_unknown": true})"};
const Answer kNotInEEA{true, R"({"is_request_in_eea_or_unknown": false})"};
const Answer kServerDown{false, "HTTP 503"};
// Valid JSON with a string where a boolean belongs: the request succeeds, yet the location stays
// unknown.
const Answer kOddAnswer{true, R"({"is_request_in_eea_or_unknown": "no"})"};

class AdsManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kScripted);
        ScriptedNetwork::Made().clear();
        // Process id plus test name keeps test processes that run side by side out of each other's
        // save files.
        dir = fs::temp_directory_path() /
              ("brenvik-ads-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        settings.adsEnabled = true;
        settings.consentSetting = ConsentSetting::NotRequired;
        settings.showConsentPopup = true;
        settings.consentPopupId = "consent";
        settings.bannerNetworkId = settings.interstitialNetworkId = settings.rewardNetworkId = "Scripted";
        // No minimum level, timer moments allowed and no spacing, so pacing refuses nothing unless
        // a test sets its own values.
        settings.pacing = {0, false, 0};
    }
    void TearDown() override {
        // The save manager works in dir, so its scene goes before the directory does.
        scene.reset();
        fs::remove_all(dir);
    }

    // A scene with a save manager in dir and the manager, started. storedConsent stands for
    // what an earlier session saved; keepSaves reads the save file an earlier scene left.
    MobileAdsManager& Build(ConsentType storedConsent = ConsentType::Unknown, Answer answer = kServerDown,
                            bool keepSaves = false) {
        // The old manager and its handlers must be gone before dir is emptied and their successors
        // are made. This also invalidates whatever Made() and saves still point to.
        scene.reset();
        if (!keepSaves) {
            fs::remove_all(dir);
            fs::create_directories(dir);
        }
        scene = std::make_unique<Scene>("ads");
        saves = &scene->CreateObject("SaveManager").AddComponent<SaveManager>(dir);
        GameObject& obj = scene->CreateObject("MobileAdsManager");
        // Kept inactive while it is configured, so the component does not start with default
        // settings and no request function. Activation comes last, after every field is set.
        obj.SetActive(false);
        MobileAdsManager& m = obj.AddComponent<MobileAdsManager>();
        m.settings = settings;
        m.popupManager = &popups;
        m.consentHost = "http://ads.test";
        // Answers inside the call, so the location check is settled by the time Build returns. The
        // answer is captured by value because the function outlives Build's parameters.
        m.getRequest = [this, answer](const std::string& url, RequestCallback done) {
            requests.push_back(url);
            done(answer.ok, answer.body);
        };
        m.eventSink = [this](const std::string& n, const std::string& v) { events.push_back(n + "=" + v); };
        // Set before activation, so a value read from a kept save file replaces it.
        m.ConsentStatus = storedConsent;
        obj.SetActive(true);
        Seconds(1.0 / 60);  // Start
        return m;
    }
    // Steps the scene in frames of 1/60 s, rounded to the nearest whole frame: 1.0 / 60 gives 1
    // frame, 2.5 gives 150 and 1.1 gives 66. No real time passes.
    void Seconds(double s) {
        for (int i = 0, n = static_cast<int>(s * 60 + 0.5); i < n; ++i) {
            scene->clock().AdvanceFixed();
            scene->Update();
        }
    }
    // Expects exactly one handler, since all kinds use the same network id here. A pointer left
    // from an earlier Build would make the size 2 and fail the check.
    ScriptedNetwork& Network() {
        EXPECT_EQ(ScriptedNetwork::Made().size(), 1u);
        return *ScriptedNetwork::Made().front();
    }
    static int Count(const ScriptedNetwork& n, const std::string& call) {
        return static_cast<int>(std::count(n.calls.begin(), n.calls.end(), call));
    }

    fs::path dir;
    MobileAdsSettings settings;
    RecordingPopups popups;
    std::vector<std::string> requests, events;
    std::unique_ptr<Scene> scene;
    // Owned by the scene and replaced by each Build, so it is valid only until the next one.
    SaveManager* saves = nullptr;
};

TEST_F(AdsManagerTest, ConsentTable) {
    using CS = ConsentSetting;
    using CT = ConsentType;
    struct Row {
        CS setting;
        CT stored;
        Answer answer;
        bool asksLocation, initialised, popup;
    };
    // The location is asked only when the setting depends on it and no choice is stored; a stored
    // choice of either kind starts ads without a request. In each row either ads start or the
    // popup opens, never both.
    const Row rows[] = {
        {CS::NotRequired, CT::Unknown, kInEEA, false, true, false},
        {CS::NotRequired, CT::NonPersonalized, kServerDown, false, true, false},
        {CS::RequireAll, CT::Unknown, kNotInEEA, false, false, true},
        {CS::RequireAll, CT::Personalized, kInEEA, false, true, false},
        {CS::RequireAll, CT::NonPersonalized, kInEEA, false, true, false},
        {CS::RequireOnlyInEEA, CT::Unknown, kInEEA, true, false, true},
        {CS::RequireOnlyInEEA, CT::Unknown, kNotInEEA, true, true, false},
        // An unknown location counts as in the EEA.
        {CS::RequireOnlyInEEA, CT::Unknown, kServerDown, true, false, true},
        {CS::RequireOnlyInEEA, CT::Unknown, kOddAnswer, true, false, true},
        {CS::RequireOnlyInEEA, CT::Personalized, kInEEA, false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(r.setting)) + " " + Name(r.stored) + " " + r.answer.body);
        settings.consentSetting = r.setting;
        requests.clear();
        popups.opened.clear();
        // SetUp runs once for the whole table, so each row clears what the row before it recorded.
        ScriptedNetwork::Made().clear();
        MobileAdsManager& m = Build(r.stored, r.answer);
        EXPECT_EQ(requests, r.asksLocation ? std::vector<std::string>{"http://ads.test/getconfig/pubvendors"}
                                           : std::vector<std::string>{});
        EXPECT_EQ(m.IsInitialized(), r.initialised);
        // One handler at most, although three kinds are configured, because they share one id.
        EXPECT_EQ(ScriptedNetwork::Made().size(), r.initialised ? 1u : 0u);
        EXPECT_EQ(popups.opened, r.popup ? std::vector<std::string>{"consent"} : std::vector<std::string>{});
    }
}

TEST_F(AdsManagerTest, WithoutThePopupSettingNothingOpensAndConsentLaterStartsAds) {
    settings.consentSetting = ConsentSetting::RequireAll;
    settings.showConsentPopup = false;
    MobileAdsManager& m = Build();
    EXPECT_FALSE(m.IsInitialized());
    EXPECT_TRUE(popups.opened.empty());
    EXPECT_TRUE(ScriptedNetwork::Made().empty());
    // No frame runs between this call and the checks, so ads must start within the call itself.
    m.SetConsentStatus(1);
    EXPECT_TRUE(m.IsInitialized());
    EXPECT_EQ(Network().consentStatus, ConsentType::Personalized);
    EXPECT_EQ(Count(Network(), "loadInterstitial"), 1);
}

TEST_F(AdsManagerTest, SetConsentStatusValues) {
    settings.consentSetting = ConsentSetting::RequireAll;
    struct Row {
        int value;
        ConsentType stored;
        bool initialised;
    };
    // 0 and 1 are the two choices. Any other number, such as 5 or -1, leaves the status Unknown
    // and ads off instead of being taken for consent.
    for (const Row& r : {Row{0, ConsentType::NonPersonalized, true}, Row{1, ConsentType::Personalized, true},
                         Row{5, ConsentType::Unknown, false}, Row{-1, ConsentType::Unknown, false}}) {
        SCOPED_TRACE(r.value);
        ScriptedNetwork::Made().clear();
        MobileAdsManager& m = Build();
        m.SetConsentStatus(r.value);
        EXPECT_EQ(m.ConsentStatus, r.stored);
        EXPECT_EQ(m.IsInitialized(), r.initialised);
    }
    // Once ads run, a new choice reaches the handler; the choice is kept in the save file.
    ScriptedNetwork::Made().clear();
    MobileAdsManager& m = Build();
    m.SetConsentStatus(1);
    // The first choice creates the handler and the second finds it running, so the change has to
    // arrive through ConsentStatusUpdated and be the newest entry in the log.
    m.SetConsentStatus(0);
    EXPECT_EQ(Network().calls.back(), "consent NonPersonalized");
    // Saved explicitly, because the next Build destroys this scene before it reads the file.
    ASSERT_TRUE(saves->Save());
    ScriptedNetwork::Made().clear();
    popups.opened.clear();
    // Passes Unknown on purpose: with the files kept, NonPersonalized can only have come from the
    // save file.
    MobileAdsManager& again = Build(ConsentType::Unknown, kServerDown, true);
    EXPECT_EQ(again.ConsentStatus, ConsentType::NonPersonalized);
    EXPECT_TRUE(again.IsInitialized());
    EXPECT_TRUE(popups.opened.empty());  // not asked again
}

TEST_F(AdsManagerTest, OneHandlerServesTwoKindsOfOneNetwork) {
    // "None" switches a kind off without counting as an unknown id, so the other two still start.
    settings.bannerNetworkId = "None";
    MobileAdsManager& m = Build();
    ASSERT_EQ(m.networkHandlers.size(), 1u);
    ScriptedNetwork& n = Network();
    EXPECT_FALSE(n.bannerAdsEnabled);
    EXPECT_TRUE(n.interstitialAdsEnabled);
    EXPECT_TRUE(n.rewardAdsEnabled);
    EXPECT_EQ(m.InterstitialAdHandler(), m.RewardAdHandler());
    EXPECT_EQ(m.BannerAdHandler(), nullptr);
    EXPECT_EQ(Count(n, "init"), 1);
    EXPECT_EQ(m.GetBannerHeightInPixels(), 0);  // no banner handler
    EXPECT_EQ(m.GetBannerPosition(), BannerPosition::Bottom);
}

TEST_F(AdsManagerTest, AnUnknownNetworkIdLeavesAdsOff) {
    // Banner and interstitial keep a valid id, yet one bad id keeps all kinds off and no handler
    // is left behind. A show request then returns false.
    settings.rewardNetworkId = "NoSuchNetwork";
    MobileAdsManager& m = Build();
    EXPECT_FALSE(m.IsInitialized());
    EXPECT_TRUE(m.networkHandlers.empty());
    EXPECT_FALSE(m.ShowInterstitialAd(AdEvent{}));
}

TEST_F(AdsManagerTest, RetriesOnePerKindAndALateRetryDoesNothing) {
    settings.retryWaitTime = 3;
    MobileAdsManager& m = Build();
    ScriptedNetwork& n = Network();
    ASSERT_EQ(Count(n, "loadInterstitial"), 1);

    // Two failures in a row leave one pending retry, which fires retryWaitTime after the last.
    n.NotifyInterstitialAdFailedToLoad("no fill");
    Seconds(1);
    n.NotifyInterstitialAdFailedToLoad("no fill");
    // The failures came at 0 s and 1 s and it is now 3.5 s. A retry left from the first would have
    // fired at 3 s; the one from the second is due at 4 s.
    Seconds(2.5);
    EXPECT_EQ(Count(n, "loadInterstitial"), 1);
    Seconds(1);
    EXPECT_EQ(Count(n, "loadInterstitial"), 2);
    // Long enough for a leftover second retry to show up; the count must stay at 2.
    Seconds(10);
    EXPECT_EQ(Count(n, "loadInterstitial"), 2);

    // The kinds keep their own retries.
    n.NotifyRewardAdFailedToLoad("no fill");
    n.NotifyBannerAdFailedToLoad("no fill");
    // Undoes the Loading that DoLoadBannerAd set by hand, so that the retry does not find a load
    // in progress.
    n.BannerAdState = AdState::None;
    n.NotifyInterstitialAdFailedToLoad("no fill");
    Seconds(3.5);
    EXPECT_EQ(Count(n, "loadReward"), 2);
    EXPECT_EQ(Count(n, "loadBanner"), 2);
    EXPECT_EQ(Count(n, "loadInterstitial"), 3);

    // Loaded by other means before the retry fires: the retry does nothing.
    n.NotifyRewardAdFailedToLoad("no fill");
    // The third reward load, after the one at start and the retry above. If the pending retry
    // still acted, the count would reach 4.
    n.LoadRewardAd();
    n.NotifyRewardAdLoaded();
    Seconds(5);
    EXPECT_EQ(Count(n, "loadReward"), 3);
    EXPECT_EQ(m.RewardAdState(), AdState::Loaded);

    // Off by setting: no retry at all.
    m.retryLoadIfFailed = false;
    n.NotifyInterstitialAdFailedToLoad("no fill");
    Seconds(5);
    EXPECT_EQ(Count(n, "loadInterstitial"), 3);
}

TEST_F(AdsManagerTest, NeverTwoFullScreenAds) {
    MobileAdsManager& m = Build();
    ScriptedNetwork& n = Network();
    n.NotifyInterstitialAdLoaded();
    n.NotifyRewardAdLoaded();
    struct Row {
        AdState interstitial, reward;
        bool interstitialStarts, rewardStarts;
    };
    // Each kind blocks the other both while Showing and once Shown. Only the first row, with both
    // merely Loaded, lets either start.
    const Row rows[] = {
        {AdState::Loaded, AdState::Loaded, true, true},
        {AdState::Loaded, AdState::Showing, false, false},
        {AdState::Loaded, AdState::Shown, false, false},
        {AdState::Showing, AdState::Loaded, false, false},
        {AdState::Shown, AdState::Loaded, false, false},
    };
    for (const Row& r : rows) {
        n.InterstitialAdState = r.interstitial;
        n.RewardAdState = r.reward;
        n.calls.clear();
        EXPECT_EQ(m.ShowInterstitialAd(AdEvent{}), r.interstitialStarts);
        // A successful show has just moved the interstitial to Showing, which would block the
        // reward ad. Restoring the row's state makes the two attempts independent; in the first
        // row both start and the count is 2.
        n.InterstitialAdState = r.interstitial;
        EXPECT_EQ(m.ShowRewardAd(), r.rewardStarts);
        EXPECT_EQ(Count(n, "showInterstitial") + Count(n, "showReward"), r.interstitialStarts + r.rewardStarts);
    }
    // Showing with nothing loaded starts a load and reports false.
    n.InterstitialAdState = AdState::None;
    n.RewardAdState = AdState::None;
    n.calls.clear();
    EXPECT_FALSE(m.ShowInterstitialAd(AdEvent{}));
    // The whole log is compared, so the failed show must start one load and no show call.
    EXPECT_EQ(n.calls, std::vector<std::string>{"loadInterstitial"});
}

TEST_F(AdsManagerTest, RelaysCallbacksBeforeEventsAndAnalytics) {
    MobileAdsManager& m = Build();
    ScriptedNetwork& n = Network();
    std::vector<std::string> order;
    m.OnInterstitialAdClosed.AddListener([&] { order.push_back("event closed"); });
    m.OnRewardAdGranted.AddListener([&](const std::string& id, double amount) {
        // The cast keeps the text short: to_string on the double 25 would give "25.000000".
        order.push_back("event granted " + id + " " + std::to_string(static_cast<int>(amount)));
    });
    n.NotifyInterstitialAdLoaded();
    ASSERT_TRUE(m.ShowInterstitialAd([&] { order.push_back("callback closed"); }));
    n.NotifyInterstitialAdShown();
    n.NotifyInterstitialAdClosed();
    n.NotifyRewardAdLoaded();
    ASSERT_TRUE(m.ShowRewardAd([&] { order.push_back("callback reward closed"); },
                               [&](const std::string&, double) { order.push_back("callback granted"); }));
    n.NotifyRewardAdShown();
    n.NotifyRewardAdGranted("coins", 25);
    n.NotifyRewardAdClosed();
    // For each stage the callback given to the show call runs before the listeners, and the grant
    // is relayed before the close.
    EXPECT_EQ(order, (std::vector<std::string>{"callback closed", "event closed", "callback granted",
                                               "event granted coins 25", "callback reward closed"}));
    // The sink's name and value are joined with "=" by Build. The interstitial sends one event and
    // the reward ad two, "rew=0" before "rew=1".
    EXPECT_EQ(events, (std::vector<std::string>{"int=1", "rew=0", "rew=1"}));
    EXPECT_EQ(m.RewardAdState(), AdState::None);
    // The callbacks stay until the next show replaces them.
    n.NotifyInterstitialAdClosed();
    // The second close adds both the kept callback and the event listener, so 5 entries become 7.
    EXPECT_EQ(order.size(), 7u);
}

TEST(InterstitialPacing, Table) {
    using M = IAdManager::Moment;
    // The times are in seconds, and 1e9 stands for an ad shown so long ago that spacing cannot
    // matter. A row's pacing reads: levels needed first, whether timer moments are refused, then
    // the spacing.
    struct Row {
        InterstitialPacing pacing;
        M moment;
        int completed;
        double sinceLast, adFreq;
        bool allowed;
    };
    const InterstitialPacing friendly;  // the defaults
    // A negative spacing means that adFreq is used: 100 s since the last ad is refused against
    // 180. A spacing of 0 or more replaces adFreq, so 61 s passes a spacing of 60 even when adFreq
    // is 600.
    const InterstitialPacing original{0, false, -1};
    const Row rows[] = {
        {friendly, M::LevelStart, 4, 1e9, 180, false},  // a new player's first levels
        {friendly, M::LevelStart, 5, 1e9, 180, true},
        {friendly, M::Timer, 50, 1e9, 180, false},     // never while a level is played
        {friendly, M::LevelStart, 50, 179, 180, false},  // at most one per adFreq
        {friendly, M::LevelStart, 50, 180, 180, true},
        {friendly, M::LevelStart, 50, 30, 0, true},
        {original, M::Timer, 0, 1e9, 180, true},       // the original schedule
        {original, M::LevelStart, 0, 100, 180, false},
        {InterstitialPacing{0, true, 0}, M::LevelStart, 0, 0, 180, true},
        {InterstitialPacing{2, false, 60}, M::Timer, 2, 61, 600, true},
        {InterstitialPacing{2, false, 60}, M::Timer, 1, 61, 600, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        EXPECT_EQ(r.pacing.Allows(r.moment, r.completed, r.sinceLast, r.adFreq), r.allowed) << "row " << i;
    }
}

TEST_F(AdsManagerTest, PacedAttemptsKeepOneLoadedAndCountFromTheLastShown) {
    // Timer moments are refused and ads must be 60 s apart, with no minimum level.
    settings.pacing = {0, true, 60};
    MobileAdsManager& m = Build();
    ScriptedNetwork& n = Network();
    n.NotifyInterstitialAdLoaded();
    EXPECT_FALSE(m.ShowInterstitialAd(IAdManager::Moment::Timer));
    EXPECT_EQ(Count(n, "showInterstitial"), 0);
    // Nothing has been shown yet, so the spacing does not hold back the first ad.
    EXPECT_TRUE(m.ShowInterstitialAd(IAdManager::Moment::LevelStart));
    n.NotifyInterstitialAdShown();
    n.NotifyInterstitialAdClosed();
    // Refused by the spacing, but a load is started so that the next allowed moment finds one.
    EXPECT_FALSE(m.ShowInterstitialAd(IAdManager::Moment::LevelStart));
    // One load at start and one from the refused attempt. The earlier timer refusal added none,
    // since an ad was already loaded then.
    EXPECT_EQ(Count(n, "loadInterstitial"), 2);
    n.NotifyInterstitialAdLoaded();
    Seconds(59);
    EXPECT_FALSE(m.ShowInterstitialAd(IAdManager::Moment::LevelStart));
    // 59 s fell short of the 60 s spacing; 66 more frames bring it to 60.1 s.
    Seconds(1.1);
    EXPECT_TRUE(m.ShowInterstitialAd(IAdManager::Moment::LevelStart));
}

}  // namespace
}  // namespace brenvik
