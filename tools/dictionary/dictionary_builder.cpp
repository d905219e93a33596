/*
 * Builds the word-to-meaning map by judging one candidate word at a time. Build merges the words
 * of its inputs, settles those with a fixed answer, then asks LemmaMeaning for the word's own
 * sense and InflectionMeaning for one borrowed from a base word. InflectionMeaning takes guesses
 * from BaseCandidates and runs them through LemmaMeaning, limited to one part of speech, so both
 * routes share the same offensive and crude filters and the same shortening. The methods change
 * nothing in the builder: results travel through out parameters, and the return value tells
 * whether a meaning was set.
 */
#include "dictionary/dictionary_builder.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "content/word_lists.h"
#include "dictionary/gloss.h"

namespace brenvik {
namespace {

// "y" counts as a vowel, so "fly" passes without being in the vowelless list.
bool HasVowel(const std::string& w) {
    return w.find_first_of("aeiouy") != std::string::npos;
}

// The suffix must be shorter than the word, so cutting it off never leaves an empty stem: "women"
// ends with "men" here, "men" itself does not.
bool EndsWith(const std::string& s, std::string_view suffix) {
    return s.size() > suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(),
                                                 suffix.data(), suffix.size()) == 0;
}

// Offensive senses the usage domains miss are flagged in their glosses.
bool GlossIsOffensive(const std::string& gloss) {
    // Quoted examples follow the definition. Cutting at the first quote keeps a marker word in an
    // example from condemning the sense.
    std::string g = gloss.substr(0, gloss.find('"'));
    for (auto& c : g) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* mark : {"offensive", "slur", "vulgar", "obscene", "derogatory",
                             "disparaging", "contemptuous term", "taboo"})
        if (g.find(mark) != std::string::npos) return true;
    return false;
}

// Senses about sex or bodily waste are never shown; the word keeps its other senses.
bool GlossIsCrude(const std::string& gloss) {
    std::string g = gloss.substr(0, gloss.find('"'));
    for (auto& c : g) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* mark : {"sexual intercourse", "copulat", "masturbat", "genital", "anus",
                             "penis", "urinat", "defecat", "feces", "excrement", "slang for",
                             "terms of abuse", "coarse term"})
        if (g.find(mark) != std::string::npos) return true;
    return false;
}

bool IsAsciiText(const std::string& s) {
    // The bar separates word and meaning in the dictionary files, so a meaning must not contain
    // one. Bytes from 0x80 up fail the test whether char is signed or not.
    return std::all_of(s.begin(), s.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '|'; });
}

struct Candidate {
    WordPos pos;
    std::string lemma;
    std::string label;  // "plural of", "past of", ...
    // Set for bases named by WordNet's exception lists, which InflectionMeaning tries before the
    // bases guessed from suffixes.
    bool irregular = false;
};

// True for "runn", left over from "running", where the base may have a single consonant. False for
// "see", because a doubled vowel is not the work of a suffix.
bool IsDoubled(const std::string& stem) {
    size_t n = stem.size();
    return n >= 3 && stem[n - 1] == stem[n - 2] && std::string("aeiouy").find(stem[n - 1]) ==
                                                       std::string::npos;
}

// Base forms a regular or irregular inflection may come from, most plausible first.
std::vector<Candidate> BaseCandidates(const WordNet& wn, const std::string& w) {
    std::vector<Candidate> out;
    // An exception entry names the base outright, so no suffix is cut. The label comes from a
    // callback because for verbs and adjectives it depends on how w ends.
    auto irregular = [&](WordPos pos, auto labelFor) {
        if (const auto* bases = wn.Exceptions(pos, w))
            for (const auto& b : *bases) out.push_back({pos, b, labelFor(), true});
    };
    irregular(WordPos::Noun, [] { return std::string("plural of"); });
    irregular(WordPos::Verb, [&] {
        return std::string(EndsWith(w, "ing") ? "-ing form of" : "past of");
    });
    irregular(WordPos::Adj, [&] {
        return std::string(EndsWith(w, "est")   ? "superlative of"
                           : EndsWith(w, "er") ? "comparative of"
                                               : "form of");
    });

    // Swaps a suffix for repl and records the result as a guess. Guesses need not be real words:
    // LemmaMeaning finds no senses for those that are not, and they fall away. For "running" the
    // "ing" rules give "runne", then "runn" and, with the doubled consonant undone, "run".
    auto rule = [&](WordPos pos, std::string_view suffix, std::string_view repl,
                    const char* label) {
        if (!EndsWith(w, suffix)) return;
        std::string stem = w.substr(0, w.size() - suffix.size());
        out.push_back({pos, stem + std::string(repl), label});
        if (repl.empty() && IsDoubled(stem))
            out.push_back({pos, stem.substr(0, stem.size() - 1), label});
    };
    // Without this check "glass" would be tried as the plural of "glas".
    if (!EndsWith(w, "ss")) rule(WordPos::Noun, "s", "", "plural of");
    rule(WordPos::Noun, "ses", "s", "plural of");
    rule(WordPos::Noun, "xes", "x", "plural of");
    rule(WordPos::Noun, "zes", "z", "plural of");
    rule(WordPos::Noun, "ches", "ch", "plural of");
    rule(WordPos::Noun, "shes", "sh", "plural of");
    rule(WordPos::Noun, "men", "man", "plural of");
    rule(WordPos::Noun, "ies", "y", "plural of");
    if (!EndsWith(w, "ss")) rule(WordPos::Verb, "s", "", "present of");
    rule(WordPos::Verb, "ies", "y", "present of");
    // The spelling does not tell which "es" rule applies, so both guesses are made: "makes" comes
    // from "make", "goes" from "go".
    rule(WordPos::Verb, "es", "e", "present of");
    rule(WordPos::Verb, "es", "", "present of");
    rule(WordPos::Verb, "ed", "e", "past of");
    rule(WordPos::Verb, "ed", "", "past of");
    rule(WordPos::Verb, "ied", "y", "past of");
    rule(WordPos::Verb, "ing", "e", "-ing form of");
    rule(WordPos::Verb, "ing", "", "-ing form of");
    rule(WordPos::Verb, "ying", "ie", "-ing form of");
    rule(WordPos::Adj, "er", "", "comparative of");
    rule(WordPos::Adj, "er", "e", "comparative of");
    rule(WordPos::Adj, "ier", "y", "comparative of");
    rule(WordPos::Adj, "est", "", "superlative of");
    rule(WordPos::Adj, "est", "e", "superlative of");
    rule(WordPos::Adj, "iest", "y", "superlative of");
    return out;
}

}  // namespace

// Walks the senses in ranked order and stops at the first usable one that fits maxLen. meaning is
// written only together with the Meaning verdict. A lemma without any senses gives None.
DictionaryBuilder::LemmaVerdict DictionaryBuilder::LemmaMeaning(const std::string& lemma,
                                                                const WordPos* onlyPos,
                                                                size_t maxLen,
                                                                std::string& meaning) const {
    struct Ranked {
        WordPos pos;
        int uses;
        size_t senses;
    };
    std::vector<Ranked> ranked;
    for (WordPos pos : kAllWordPos) {
        if (onlyPos && pos != *onlyPos) continue;
        if (const auto* s = wn_.Senses(pos, lemma))
            ranked.push_back({pos, wn_.UseCount(pos, lemma), s->size()});
    }
    // Most used part of speech first; untagged ones by number of senses, then noun..adverb.
    std::stable_sort(ranked.begin(), ranked.end(), [](const Ranked& a, const Ranked& b) {
        if (a.uses != b.uses) return a.uses > b.uses;
        return a.senses > b.senses;
    });
    bool first = true;
    std::string lastResort;
    WordPos lastResortPos = WordPos::Noun;
    uint32_t lastResortOffset = 0;
    for (const auto& r : ranked) {
        // Senses cannot be null here, because ranked holds only the parts of speech for which it
        // returned a list.
        for (uint32_t off : *wn_.Senses(r.pos, lemma)) {
            WordNetSynset syn = wn_.ReadSynset(r.pos, off);
            // A sense written only with capitals is a name or an abbreviation.
            bool lower = std::find(syn.words.begin(), syn.words.end(), lemma) != syn.words.end();
            if (!lower) continue;
            bool offensive = syn.offensive || GlossIsOffensive(syn.gloss);
            // An offensive sense in first place rejects the whole lemma, while further down it is
            // merely skipped. Senses written only with capitals do not take the first place, but a
            // crude one does.
            if (offensive && first) return LemmaVerdict::Offensive;
            first = false;
            if (offensive || GlossIsCrude(syn.gloss)) continue;
            // The most used sense whose definition fits whole or cut where a clause begins;
            // a sense whose definition runs on without a break gives way to the next one.
            ShortenedMeaning m = ShortMeaning(syn.gloss, maxLen);
            if (m.fit == MeaningFit::None) {
                // Only the first overlong sense in ranked order is remembered, with its position
                // so that its synset can be read again for the broader kind.
                if (lastResort.empty()) {
                    lastResort = syn.gloss;
                    lastResortPos = r.pos;
                    lastResortOffset = off;
                }
                continue;
            }
            meaning = std::move(m.text);
            return LemmaVerdict::Meaning;
        }
    }
    if (!lastResort.empty()) {
        // No sense fits: the first is cut at a clause boundary however early it comes, or
        // named by its broader kind ("a kind of gastropod", "to move").
        ShortenedMeaning m = ShortMeaning(lastResort, maxLen, 4);
        // minClip is 4 here instead of the default 24, so a very short opening phrase is accepted
        // before the "...".
        if (m.fit != MeaningFit::None) {
            meaning = std::move(m.text);
            return LemmaVerdict::Meaning;
        }
        WordNetSynset syn = wn_.ReadSynset(lastResortPos, lastResortOffset);
        if (!syn.hypernyms.empty()) {
            WordNetSynset broader = wn_.ReadSynset(lastResortPos, syn.hypernyms.front());
            if (!broader.words.empty()) {
                // WordNet joins the words of a phrase with underscores: "motor_vehicle" becomes "a
                // kind of motor vehicle".
                std::string kind = broader.words.front();
                for (char& ch : kind) {
                    if (ch == '_') ch = ' ';
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                }
                std::string text = (lastResortPos == WordPos::Verb ? "to " : "a kind of ") + kind;
                // This text has not gone through ShortMeaning, so its length and characters are
                // checked here.
                if (text.size() <= maxLen && IsAsciiText(text)) {
                    meaning = std::move(text);
                    return LemmaVerdict::Meaning;
                }
            }
        }
    }
    return LemmaVerdict::None;
}

int DictionaryBuilder::OwnUses(const std::string& word) const {
    // The highest count of a single part of speech, not the sum, which matches baseUses in Build:
    // that too covers one part of speech.
    int best = 0;
    for (WordPos pos : kAllWordPos) best = std::max(best, wn_.UseCount(pos, word));
    return best;
}

bool DictionaryBuilder::InflectionMeaning(const std::string& form, std::string& meaning,
                                          int* baseUses) const {
    std::vector<Candidate> cands = BaseCandidates(wn_, form);
    // Irregular forms first, then the base most used in that part of speech.
    std::stable_sort(cands.begin(), cands.end(), [&](const Candidate& a, const Candidate& b) {
        if (a.irregular != b.irregular) return a.irregular;
        return wn_.UseCount(a.pos, a.lemma) > wn_.UseCount(b.pos, b.lemma);
    });
    for (const auto& c : cands) {
        // A base equal to the form would explain the word by itself, and a blocked base would be
        // shown by name in the prefix.
        if (c.lemma == form || c.lemma.size() < kMinWordLength || in_.blocked.count(c.lemma))
            continue;
        std::string prefix = c.label + " " + c.lemma + ": ";
        // A prefix of at most 60 characters passes. The smallest budget Build can cause is 88 - 3
        // - 12 = 73, for a word of 12 letters, so the unsigned subtraction below cannot wrap. For
        // "cats" the prefix "plural of cat: " takes 15 of 80 characters and leaves 65.
        if (prefix.size() + 20 > kMaxMeaningLength) continue;
        std::string gloss;
        if (LemmaMeaning(c.lemma, &c.pos, MeaningBudget(form) - prefix.size(), gloss) !=
            LemmaVerdict::Meaning)
            continue;
        meaning = prefix + gloss;
        // Written only on success, with the count for the part of speech that supplied the
        // meaning.
        if (baseUses) *baseUses = wn_.UseCount(c.pos, c.lemma);
        return true;
    }
    return false;
}

std::map<std::string, std::string> DictionaryBuilder::Build(DictionaryStats* stats,
                                                            Progress* progress) const {
    DictionaryStats local;
    // Counters are added to what the caller's stats already hold. The local copy spares the code
    // below a null check.
    DictionaryStats& st = stats ? *stats : local;
    // The set merges words that several inputs share, so each is judged and counted once.
    std::set<std::string> words;
    for (const auto& [w, tier] : in_.scowl) words.insert(w);
    for (const auto& [w, m] : in_.functionWords) words.insert(w);
    for (const auto& [w, m] : in_.overrides) words.insert(w);

    std::map<std::string, std::string> out;
    if (progress) progress->SetTotal(static_cast<long>(words.size()));
    long judged = 0;
    for (const std::string& w : words) {
        // Counted before any filter, so the progress reaches the total set above.
        if (progress) progress->Update(++judged, w);
        // Words of unfit length or spelling leave without a counter, so the stats may add up to
        // less than the number of candidates.
        if (w.size() < kMinWordLength || w.size() > kMaxWordLength || !IsLowerAlpha(w)) continue;
        // The order of these checks is the precedence: a blocked word stays out even with an
        // override, and an override beats a function-word meaning. Both fixed meanings are taken
        // as written and skip the vowel test.
        if (in_.blocked.count(w)) {
            ++st.droppedBlocked;
            continue;
        }
        if (auto it = in_.overrides.find(w); it != in_.overrides.end()) {
            out[w] = it->second;
            ++st.fromOverride;
            continue;
        }
        if (auto it = in_.functionWords.find(w); it != in_.functionWords.end()) {
            out[w] = it->second;
            ++st.fromFunctionWords;
            continue;
        }
        if (!HasVowel(w) && !in_.vowelless.count(w)) {
            ++st.droppedNoVowel;
            continue;
        }
        std::string meaning;
        LemmaVerdict v = LemmaMeaning(w, nullptr, MeaningBudget(w), meaning);
        // This comes before the inflection lookup, so being a form of a harmless word does not
        // bring an offensive one back.
        if (v == LemmaVerdict::Offensive) {
            ++st.droppedOffensive;
            continue;
        }
        std::string formMeaning;
        int baseUses = 0;
        bool isForm = InflectionMeaning(w, formMeaning, &baseUses);
        // A lemma that is far more often used as a form of another word ("saw", "won",
        // "found") is shown as that form.
        if (v == LemmaVerdict::Meaning && isForm && baseUses >= 4 * (OwnUses(w) + 1)) {
            // The + 1 sets a floor: a word with no uses of its own needs a base with at least 4,
            // and one with 10 uses needs 4 * 11 = 44.
            out[w] = formMeaning;
            ++st.fromInflection;
        } else if (v == LemmaVerdict::Meaning) {
            out[w] = meaning;
            ++st.fromWordNet;
        } else if (isForm) {
            // Reached when the word has no usable sense of its own but a base word does.
            meaning = formMeaning;
            out[w] = meaning;
            ++st.fromInflection;
        } else {
            ++st.droppedNoMeaning;
        }
    }
    return out;
}

}  // namespace brenvik
