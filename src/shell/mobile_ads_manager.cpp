#include "shell/mobile_ads_manager.h"

#include <stdexcept>

#include "core/game_controller.h"
#include "core/save_manager.h"
#include "platform/log.h"
#include "platform/modal_queue.h"
#include "platform/scene.h"
#include "platform/web_requests.h"

namespace brenvik {
namespace {

// The map lives inside the function so that it is built on first use. Other files register during
// static initialisation, whose order across files is not fixed, and a namespace-level map might
// not exist yet when they call.
std::map<std::string, MobileAdsManager::HandlerFactory>& Networks() {
    static std::map<std::string, MobileAdsManager::HandlerFactory> networks;
    return networks;
}

int CompletedLevels(const GameController& gc) {
    int n = 0;
    for (const auto& [id, state] : gc.levelSaveDatas())
        if (state && state->completed) ++n;
    return n;
}

}  // namespace

// The first registration of an id wins: emplace leaves an existing entry alone, and the result is
// then false.
bool MobileAdsManager::RegisterNetwork(const std::string& networkId, HandlerFactory factory) {
    return Networks().emplace(networkId, std::move(factory)).second;
}

void MobileAdsManager::LogLine(const std::string& message) const { Log::Info("[MobileAdsManager] " + message); }

void MobileAdsManager::OnAwake() {
    // A second instance leaves before it registers or sets isInstanceInitialized. InitializeAds
    // therefore returns at once on it, and OnDestroyed has nothing to unregister.
    if (Instance() != this) {
        LogLine("There is already an instance of MobileAdsManager in the scene, destroying second instance now.");
        GameObject::Destroy(this);
        return;
    }
    if (SaveManager* sm = SaveManager::Instance()) {
        sm->Register(this);
        registered_ = true;
        if (std::optional<Json> record = sm->LoadSave(*this); record && record->is_object() && record->contains("consent_status")) {
            // The value is range-checked before the cast because it comes from a save. A stored 7,
            // for example, is ignored and ConsentStatus stays as it was.
            long long v = JsonReader::Int(*record, "consent_status");
            if (v >= 0 && v <= 2) ConsentStatus = static_cast<ConsentType>(v);
        }
    }
    if (isInstanceInitialized) return;
    LogLine("Initializing instance");
    isInstanceInitialized = true;
    // The settings overwrite these four fields here, so values put in them before waking are lost;
    // settings itself has to be filled in by then. The rest of the code reads the fields, which
    // may still be changed afterwards.
    retryLoadIfFailed = settings.retryLoadIfFailed;
    retryWaitTime = static_cast<float>(settings.retryWaitTime);
    showConsentPopup = settings.showConsentPopup;
    consentPopupId = settings.consentPopupId;
}

void MobileAdsManager::OnDestroyed() {
    if (registered_)
        if (SaveManager* sm = SaveManager::Instance()) sm->Unregister(this);
    registered_ = false;
}

// Writes the enum as its integer, which OnAwake casts back, so the numeric values of ConsentType
// are part of the save format and must not be reordered.
Json MobileAdsManager::Save() {
    Json out = Json::object();
    out["consent_status"] = static_cast<int>(ConsentStatus);
    return out;
}

void MobileAdsManager::Start() {
    // The location matters only while the choice is open and the rule depends on the region. With
    // a stored choice, or a rule that applies everywhere or nowhere, the request is skipped.
    if (ConsentStatus == ConsentType::Unknown && settings.consentSetting == ConsentSetting::RequireOnlyInEEA) {
        LogLine("User consent is unknown and the consent setting is \"require only in EEA\", checking is user is in EEA now...");
        CheckUserLocation();
    } else {
        InitializeAds();
    }
}

void MobileAdsManager::CheckUserLocation() {
    if (consentHost.empty()) {
        LogLine("Error when checking users location, error: no consent-configuration host");
        userLocation = UserLocation::Unknown;
        LogLine(std::string("User location: ") + Name(userLocation));
        InitializeAds();
        return;
    }
    std::string url = consentHost;
    if (!url.empty() && url.back() == '/') url.pop_back();
    url += "/getconfig/pubvendors";
    ObjectHandle self = gameObject().handle();
    // Until the answer says whether to ask for consent, the cards that open by themselves
    // (start-up rewards, messages) wait: the question goes before them, not under them.
    locationCheckRunning_ = true;
    if (ModalQueue* queue = ModalQueue::Get())
        queue->AddBusyCheck([this, self] { return self && locationCheckRunning_; });
    auto send = getRequest ? getRequest : [](const std::string& u, RequestCallback done) {
        WebRequests::Instance().Get(u, {}, std::move(done));
    };
    send(url, [this, self](bool ok, const std::string& text) {
        if (!self) return;  // the manager went away while the request ran
        if (!ok) {
            LogLine("Error when checking users location, error: " + text);
            userLocation = UserLocation::Unknown;
        } else {
            std::optional<Json> json = JsonReader::Parse(text);
            const Json* answer = nullptr;
            if (json && json->is_object() && json->contains("is_request_in_eea_or_unknown"))
                answer = &(*json)["is_request_in_eea_or_unknown"];
            if (answer && answer->is_boolean()) {
                userLocation = answer->get<bool>() ? UserLocation::InEEA : UserLocation::NotInEEA;
            } else {
                LogLine("Could not parse response, invalid or unexpected format");
                userLocation = UserLocation::Unknown;
            }
        }
        LogLine(std::string("User location: ") + Name(userLocation));
        locationCheckRunning_ = false;
        scene().RequestFrame();  // the cards that waited for the answer
        InitializeAds();
    });
}

bool MobileAdsManager::RequireUserConsent() const {
    switch (settings.consentSetting) {
        case ConsentSetting::NotRequired: return false;
        case ConsentSetting::RequireAll: return true;
        // Under the EEA-only rule an Unknown location also requires consent; only a confirmed
        // NotInEEA lifts it.
        default: return userLocation != UserLocation::NotInEEA;
    }
}

void MobileAdsManager::InitializeAds() {
    if (!isInstanceInitialized || isAdsInitialized) return;
    LogLine("Initializing ads");
    if (!AreAdsEnabled()) {
        LogLine("Ads are not enabled in settings, ads will not be initialized or requested");
        return;
    }
    if (RequireUserConsent()) {
        if (ConsentStatus == ConsentType::Unknown) {
            LogLine("Consent is required and has not been given, ads will not be initialized or requested");
            // Before any reward card still waiting: the question is not to be buried.
            if (showConsentPopup && popupManager && !consentPopupId.empty())
                popupManager->Queue(ConsentPopup(consentPopupId), {}, {}, true);
            return;
        }
        LogLine(std::string("Consent type is set to: ") + Name(ConsentStatus));
    }
    try {
        CreateHandlers();
    } catch (const std::invalid_argument& e) {
        // A configuration error: no ads rather than no game.
        Log::Error(std::string("[MobileAdsManager] ") + e.what());
        networkHandlers.clear();
        return;
    }
    isAdsInitialized = true;
    OnInitialized.Invoke();
}

// Works in two passes: the first creates the handlers, marks their kinds and attaches the relays,
// the second passes on consent and initialises. An unknown id thus throws before this method has
// initialised any handler, and events raised during Initialize already have listeners.
void MobileAdsManager::CreateHandlers() {
    networkHandlers.clear();
    struct Kind {
        bool enabled;
        const std::string& id;
        int which;  // 0 banner, 1 interstitial, 2 reward
    };
    const Kind kinds[] = {{AreBannerAdsEnabled(), settings.bannerNetworkId, 0},
                          {AreInterstitialAdsEnabled(), settings.interstitialNetworkId, 1},
                          {AreRewardAdsEnabled(), settings.rewardNetworkId, 2}};
    for (const Kind& k : kinds) {
        if (!k.enabled) continue;
        auto it = networkHandlers.find(k.id);
        // One handler serves each network id. With banner and reward on "A" and interstitial on
        // "B", two handlers are made, and "A" gets both its flags and both relays.
        if (it == networkHandlers.end()) {
            auto factory = Networks().find(k.id);
            if (factory == Networks().end()) throw std::invalid_argument("Unknown ad network id: " + k.id);
            std::unique_ptr<AdNetworkHandler> handler = factory->second(*this);
            handler->sendEvent = [this](const std::string& n, const std::string& v) {
                // The sink is looked up when an event is sent, not when the handler is made, so it
                // can be set later. With neither a sink nor a GameController the event is dropped.
                if (eventSink)
                    eventSink(n, v);
                else if (GameController* gc = GameController::Instance())
                    gc->sendEvent(n, v);
            };
            it = networkHandlers.emplace(k.id, std::move(handler)).first;
        }
        AdNetworkHandler& h = *it->second;
        if (k.which == 0) h.bannerAdsEnabled = true;
        if (k.which == 1) h.interstitialAdsEnabled = true;
        if (k.which == 2) h.rewardAdsEnabled = true;
        Relay(h, k.which == 0, k.which == 1, k.which == 2);
    }
    for (auto& [id, handler] : networkHandlers) {
        // Consent goes in before Initialize so that the handler has it from its first request on.
        handler->SetConsentStatus(ConsentStatus);
        if (!handler->isInitialized) handler->Initialize();
    }
}

// Keeps at most one pending retry per ad kind: a new failure cancels the earlier task. If a load
// fails at time 10 with a wait of 3, the task runs at 13 and loads only if the state is still
// None, so an ad that was loaded meanwhile is left alone.
void MobileAdsManager::ScheduleRetry(TaskId& routine, std::function<AdState()> state,
                                     std::function<void()> load) {
    if (!retryLoadIfFailed) return;
    if (routine) CancelInvoke(routine);
    // The task gets the address of the member that holds its id, so routine must be a field of
    // this component and not a local.
    TaskId* pending = &routine;
    routine = Invoke(
        [pending, state, load] {
            *pending = 0;
            if (state() == AdState::None) load();
        },
        retryWaitTime);
}

// Attaches listeners for the given kinds only, so a handler that serves one kind does not raise
// the manager's events for another. It must run once per handler and kind, since listeners add up.
void MobileAdsManager::Relay(AdNetworkHandler& h, bool banner, bool interstitial, bool reward) {
    if (banner) {
        h.OnBannerAdLoading.AddListener([this] { OnBannerAdLoading.Invoke(); });
        h.OnBannerAdLoaded.AddListener([this] { OnBannerAdLoaded.Invoke(); });
        h.OnBannerAdFailedToLoad.AddListener([this] {
            // The retry is scheduled before the failure is relayed. A listener that calls
            // LoadBannerAd itself then cancels the waiting retry instead of having it added
            // afterwards.
            ScheduleRetry(bannerRetryRoutine, [this] { return BannerAdState(); }, [this] { LoadBannerAd(); });
            OnBannerAdFailedToLoad.Invoke();
        });
        h.OnBannerAdShown.AddListener([this] { OnBannerAdShown.Invoke(); });
        h.OnBannerAdHidden.AddListener([this] { OnBannerAdHidden.Invoke(); });
    }
    if (interstitial) {
        h.OnInterstitialAdLoading.AddListener([this] { OnInterstitialAdLoading.Invoke(); });
        h.OnInterstitialAdLoaded.AddListener([this] { OnInterstitialAdLoaded.Invoke(); });
        h.OnInterstitialAdFailedToLoad.AddListener([this] {
            ScheduleRetry(interstitialRetryRoutine, [this] { return InterstitialAdState(); },
                          [this] { LoadInterstitialAd(); });
            OnInterstitialAdFailedToLoad.Invoke();
        });
        h.OnInterstitialAdShowing.AddListener([this] { OnInterstitialAdShowing.Invoke(); });
        h.OnInterstitialAdShown.AddListener([this] { OnInterstitialAdShown.Invoke(); });
        h.OnInterstitialAdClosed.AddListener([this] {
            if (onInterstitialAdClosedCallback) onInterstitialAdClosedCallback();
            OnInterstitialAdClosed.Invoke();
        });
    }
    if (reward) {
        h.OnRewardAdLoading.AddListener([this] { OnRewardAdLoading.Invoke(); });
        h.OnRewardAdLoaded.AddListener([this] { OnRewardAdLoaded.Invoke(); });
        h.OnRewardAdFailedToLoad.AddListener([this] {
            ScheduleRetry(rewardRetryRoutine, [this] { return RewardAdState(); }, [this] { LoadRewardAd(); });
            OnRewardAdFailedToLoad.Invoke();
        });
        h.OnRewardAdShowing.AddListener([this] { OnRewardAdShowing.Invoke(); });
        h.OnRewardAdShown.AddListener([this] { OnRewardAdShown.Invoke(); });
        h.OnRewardAdClosed.AddListener([this] {
            if (onRewardAdClosedCallback) onRewardAdClosedCallback();
            OnRewardAdClosed.Invoke();
        });
        h.OnRewardAdGranted.AddListener([this](const std::string& id, double amount) {
            if (onRewardGrantedCallback) onRewardGrantedCallback(id, amount);
            OnRewardAdGranted.Invoke(id, amount);
        });
    }
}

// Returns null before the handlers exist and for the id "None", which is never used as a key
// because such kinds are not enabled.
AdNetworkHandler* MobileAdsManager::HandlerFor(const std::string& networkId) const {
    auto it = networkHandlers.find(networkId);
    return it == networkHandlers.end() ? nullptr : it->second.get();
}

AdState MobileAdsManager::BannerAdState() const {
    AdNetworkHandler* h = BannerAdHandler();
    return h ? h->BannerAdState : AdState::None;
}
AdState MobileAdsManager::InterstitialAdState() const {
    AdNetworkHandler* h = InterstitialAdHandler();
    return h ? h->InterstitialAdState : AdState::None;
}
AdState MobileAdsManager::RewardAdState() const {
    AdNetworkHandler* h = RewardAdHandler();
    return h ? h->RewardAdState : AdState::None;
}

// A direct load replaces a waiting retry, so the two do not both start one. The id is zeroed
// because a nonzero value means a task is pending; the interstitial and reward versions work
// alike.
void MobileAdsManager::LoadBannerAd() {
    AdNetworkHandler* h = isAdsInitialized ? BannerAdHandler() : nullptr;
    if (!h) return;
    if (bannerRetryRoutine) CancelInvoke(bannerRetryRoutine);
    bannerRetryRoutine = 0;
    h->LoadBannerAd();
}
void MobileAdsManager::ShowBannerAd() {
    if (AdNetworkHandler* h = isAdsInitialized ? BannerAdHandler() : nullptr) h->ShowBannerAd();
}
void MobileAdsManager::HideBannerAd() {
    if (AdNetworkHandler* h = isAdsInitialized ? BannerAdHandler() : nullptr) h->HideBannerAd();
}
void MobileAdsManager::LoadInterstitialAd() {
    AdNetworkHandler* h = isAdsInitialized ? InterstitialAdHandler() : nullptr;
    if (!h) return;
    if (interstitialRetryRoutine) CancelInvoke(interstitialRetryRoutine);
    interstitialRetryRoutine = 0;
    h->LoadInterstitialAd();
}
void MobileAdsManager::LoadRewardAd() {
    AdNetworkHandler* h = isAdsInitialized ? RewardAdHandler() : nullptr;
    if (!h) return;
    if (rewardRetryRoutine) CancelInvoke(rewardRetryRoutine);
    rewardRetryRoutine = 0;
    h->LoadRewardAd();
}

// Shows without asking the pacing rules. When it returns false for want of a handler, onFinished
// is neither kept nor called, so the caller has to carry on by itself.
bool MobileAdsManager::ShowInterstitialAd(AdEvent onFinished) {
    AdNetworkHandler* h = isAdsInitialized ? InterstitialAdHandler() : nullptr;
    if (!h) return false;
    // Stored before the handler is asked to show, so that it is in place if closing is reported
    // during that call.
    onInterstitialAdClosedCallback = std::move(onFinished);
    bool shown = h->ShowInterstitialAd();
    // Only a successful show restarts the pacing interval; a refused one does not push the next ad
    // back. Shows through this unpaced overload count as well.
    if (shown) lastInterstitialAt_ = scene().clock().time();
    return shown;
}

bool MobileAdsManager::PacingAllows(Moment moment) const {
    GameController* gc = GameController::Instance();
    return settings.pacing.Allows(moment, gc ? CompletedLevels(*gc) : 0, scene().clock().time() - lastInterstitialAt_,
                                  static_cast<double>(GameController::amounts().adFreq));
}

bool MobileAdsManager::ShowInterstitialAd(Moment moment) {
    if (!PacingAllows(moment)) {
        // Not now, but keep one ready for the next moment that may show it.
        if (InterstitialAdState() == AdState::None) LoadInterstitialAd();
        return false;
    }
    // The empty AdEvent also replaces a callback left from an earlier show, so that one is not run
    // again when this ad closes.
    return ShowInterstitialAd(AdEvent{});
}

// Reward ads bypass the pacing rules and leave the interstitial interval untouched. Closing and
// granting are reported through separate callbacks, so a closed ad alone does not mean a reward
// was earned.
bool MobileAdsManager::ShowRewardAd(AdEvent onClosedCallback, RewardAdGrantedEvent onRewardGrantedCallback_) {
    AdNetworkHandler* h = isAdsInitialized ? RewardAdHandler() : nullptr;
    if (!h) return false;
    onRewardAdClosedCallback = std::move(onClosedCallback);
    onRewardGrantedCallback = std::move(onRewardGrantedCallback_);
    return h->ShowRewardAd();
}

void MobileAdsManager::SetConsentStatus(int status) {
    if (status == 1)
        SetConsentStatus(ConsentType::Personalized);
    else if (status == 0)
        SetConsentStatus(ConsentType::NonPersonalized);
}

void MobileAdsManager::SetConsentStatus(ConsentType status) {
    LogLine(std::string("Setting consent status to: ") + Name(status));
    ConsentStatus = status;
    // The choice outlives the session: the next save carries it, and one is asked for now.
    if (SaveManager* sm = SaveManager::Instance()) sm->RequestSave();
    // Without running ads this choice may be what start-up was waiting for, and CreateHandlers
    // will pass it on. Otherwise the existing handlers are told directly and are not rebuilt.
    if (!isAdsInitialized) {
        InitializeAds();
        return;
    }
    for (auto& [id, handler] : networkHandlers) handler->SetConsentStatus(status);
}

float MobileAdsManager::GetBannerHeightInPixels() const {
    AdNetworkHandler* h = BannerAdHandler();
    // Gives 0 until the banner's handler is initialised, so a layout that reserves this height
    // leaves no gap when there is no banner network.
    return h && h->isInitialized ? h->GetBannerHeightInPixels() : 0.0f;
}

BannerPosition MobileAdsManager::GetBannerPosition() const {
    AdNetworkHandler* h = BannerAdHandler();
    return h ? h->GetBannerPosition() : BannerPosition::Bottom;
}

}  // namespace brenvik
