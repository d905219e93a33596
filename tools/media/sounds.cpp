// brenvik_sounds: synthesises the game's sound effects and music loop as WAV files.
//
//   brenvik_sounds --out DIR
//
// 16-bit mono PCM at 22050 Hz. Every sound is made from sine partials with simple envelopes,
// so the files are ours and the same every run.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Both the synthesis and the WAV header use this rate, so changing it alters sample counts but not
// pitches or lengths, which are given in Hz and seconds.
constexpr int kRate = 22050;

// A buffer of fixed length that Note and Noise add into, so overlapping sounds mix; whatever runs
// past the end is cut off.
struct Track {
    std::vector<double> s;
    explicit Track(double seconds) : s(static_cast<size_t>(seconds * kRate), 0.0) {}

    // A tone of freq Hz from t0 for dur seconds: quick attack, exponential decay, a few
    // harmonics for body; glide bends the pitch by that factor over the note.
    void Note(double t0, double dur, double freq, double amp, double decay = 6.0,
              double glide = 1.0, int harmonics = 3) {
        // Times are cut to whole samples and must not be negative: 0.09 s gives 1984 samples.
        size_t start = static_cast<size_t>(t0 * kRate), n = static_cast<size_t>(dur * kRate);
        double phase = 0;
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            double t = static_cast<double>(i) / kRate;
            double f = freq * std::pow(glide, t / dur);
            // Phase is summed sample by sample, because the frequency moves during a glide and the
            // wave must stay continuous.
            phase += 2 * M_PI * f / kRate;
            // Rises from zero over 4 ms and falls linearly over the last 10 ms, so a note neither
            // starts nor stops with a jump.
            double env = std::min(1.0, t / 0.004) * std::exp(-decay * t) *
                         std::min(1.0, (dur - t) / 0.01);
            double v = 0;
            for (int h = 1; h <= harmonics; ++h) v += std::sin(phase * h) / (h * h);
            s[start + i] += amp * env * v;
        }
    }
    // A burst of low-passed noise with a fast decay, added to the buffer; the same seed gives the
    // same samples.
    void Noise(double t0, double dur, double amp, unsigned seed) {
        size_t start = static_cast<size_t>(t0 * kRate), n = static_cast<size_t>(dur * kRate);
        double lp = 0;
        for (size_t i = 0; i < n && start + i < s.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            // Fifteen bits of the generator's state, 0 to 32767, map to -1 up to just under 1.
            double white = ((seed >> 16) & 0x7FFF) / 16384.0 - 1.0;
            lp += 0.3 * (white - lp);
            double t = static_cast<double>(i) / kRate;
            s[start + i] += amp * lp * std::exp(-25 * t);
        }
    }
    // Writes a 44-byte header, then the samples. A failed open leaves the stream in a failed
    // state, so the final check reports it too.
    bool Write(const fs::path& file) const {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        uint32_t bytes = static_cast<uint32_t>(s.size() * 2);
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(kRate);
        // Bytes per second; this, the block size, the bit depth and the data size must change
        // together if the sample format does.
        u32(kRate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        for (double v : s) {
            double c = std::tanh(v);  // soft limit, never clips
            // The scale keeps values within 30000 either way, inside the 16-bit range: a sum of
            // 0.5 becomes 13864.
            u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(c * 30000))));
        }
        return static_cast<bool>(out);
    }
};

// Equal temperament: note 69 is 440 Hz and 12 notes up doubles it, so 81 is 880 Hz.
double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

}  // namespace

int main(int argc, char** argv) {
    fs::path out;
    // Arguments are read in pairs, so a trailing --out without a value leaves the path empty and
    // leads to the usage text.
    for (int i = 1; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--out") out = argv[i + 1];
    if (out.empty()) {
        std::fprintf(stderr, "usage: brenvik_sounds --out DIR\n");
        return 2;
    }
    std::error_code ec;
    // The error code is not examined here; a missing folder shows up when the first Write fails.
    fs::create_directories(out, ec);
    // Each name becomes a file name. Tracks are copied in, so a track must be finished before it
    // is added.
    std::vector<std::pair<std::string, Track>> sounds;

    Track letter(0.09);
    letter.Note(0, 0.09, Midi(79), 0.5, 30);
    sounds.emplace_back("letter-selected", letter);

    Track correct(0.45);
    correct.Note(0.00, 0.20, Midi(72), 0.45, 9);
    correct.Note(0.08, 0.20, Midi(76), 0.45, 9);
    correct.Note(0.16, 0.29, Midi(79), 0.5, 7);
    sounds.emplace_back("word-correct", correct);

    Track extra(0.5);
    extra.Note(0.00, 0.25, Midi(84), 0.35, 10, 1.0, 1);
    extra.Note(0.07, 0.25, Midi(88), 0.35, 10, 1.0, 1);
    extra.Note(0.14, 0.36, Midi(91), 0.4, 8, 1.0, 1);
    sounds.emplace_back("word-extra", extra);

    Track invalid(0.32);
    invalid.Note(0.0, 0.14, Midi(50), 0.5, 8, 0.9, 4);
    invalid.Note(0.14, 0.18, Midi(46), 0.5, 8, 0.9, 4);
    sounds.emplace_back("word-invalid", invalid);

    Track again(0.25);
    again.Note(0.0, 0.1, Midi(67), 0.4, 14);
    again.Note(0.11, 0.14, Midi(67), 0.35, 14);
    sounds.emplace_back("word-already-found", again);

    Track hint(0.4);
    // The glide of 1.5 lifts the pitch from about 587 Hz to about 881 Hz.
    hint.Note(0.0, 0.4, Midi(74), 0.4, 6, 1.5, 2);
    sounds.emplace_back("hint-used", hint);

    Track coins(0.35);
    coins.Note(0.0, 0.12, Midi(88), 0.35, 18, 1.0, 2);
    coins.Note(0.06, 0.29, Midi(93), 0.4, 10, 1.0, 2);
    sounds.emplace_back("coins-awarded", coins);

    Track click(0.05);
    click.Noise(0, 0.05, 0.6, 7);
    click.Note(0, 0.05, Midi(84), 0.2, 60, 1.0, 1);
    sounds.emplace_back("button-click", click);

    Track complete(1.3);
    int fanfare[] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) complete.Note(0.12 * i, 0.5, Midi(fanfare[i]), 0.4, 5);
    // The chord enters as the first fanfare note ends, while the later ones still ring, and lasts
    // to the track's end at 1.3 s.
    for (int n : {72, 76, 79, 84}) complete.Note(0.5, 0.8, Midi(n), 0.22, 3);
    sounds.emplace_back("level-complete", complete);

    // A calm eight-bar loop of one second a bar: a soft chord each bar and two plucked melody
    // notes; every note ends inside the loop, so it repeats without a click.
    Track music(8.0);
    int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    // Two notes for each of the eight bars; the last bar reads entries 14 and 15.
    int melody[16] = {76, 74, 72, 74, 76, 76, 72, 69, 72, 74, 76, 79, 77, 74, 72, 71};
    for (int bar = 0; bar < 8; ++bar) {
        for (int n : chords[bar % 4]) music.Note(bar, 1.0, Midi(n - 12), 0.08, 1.5, 1.0, 2);
        for (int k = 0; k < 2; ++k)
            music.Note(bar + 0.5 * k, 0.5, Midi(melody[bar * 2 + k]), 0.12, 4, 1.0, 2);
    }
    sounds.emplace_back("music", music);

    uintmax_t total = 0;
    for (const auto& [name, track] : sounds) {
        fs::path f = out / (name + ".wav");
        if (!track.Write(f)) {
            std::fprintf(stderr, "brenvik_sounds: cannot write %s\n", f.string().c_str());
            return 1;
        }
        // Write's stream is closed by the time it returns, so the size covers the whole file.
        total += fs::file_size(f);
    }
    std::printf("wrote %zu sounds, %ju bytes\n", sounds.size(), total);
    return 0;
}
