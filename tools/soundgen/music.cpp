// Music loops: a tiny sequencer over the instruments. Each song is a whole number of bars; notes
// that ring past the end of the loop wrap round to its start, so the loop joins without a seam.
#include <algorithm>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "clips.h"
#include "instruments.h"

namespace soundgen {

namespace {

// A note or chord in a line: start and length in beats, MIDI pitches (empty for a rest).
struct NoteEvent {
    double beat;
    double beats;
    std::vector<int> pitches;
};

int parsePitch(std::string_view text) {
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.empty() || text[0] < 'A' || text[0] > 'G') throw std::invalid_argument("bad pitch");
    int semitone = semitones[text[0] - 'A'];
    std::size_t at = 1;
    if (at < text.size() && (text[at] == '#' || text[at] == 'b')) semitone += text[at++] == '#' ? 1 : -1;
    if (at >= text.size()) throw std::invalid_argument("pitch without octave");
    const int octave = std::stoi(std::string(text.substr(at)));
    return 12 * (octave + 1) + semitone;
}

// Parses "C5:1 E5 G5:0.5 r:1 | C4+E4+G4:2": pitch or chord ("+"), optional ":beats" (else the
// previous length), "r" for a rest, "|" bar lines for reading only.
std::vector<NoteEvent> parseLine(const std::string& line) {
    std::vector<NoteEvent> events;
    std::istringstream tokens(line);
    std::string token;
    double beat = 0.0;
    double beats = 1.0;
    while (tokens >> token) {
        if (token == "|") continue;
        const std::size_t colon = token.find(':');
        if (colon != std::string::npos) beats = std::stod(token.substr(colon + 1));
        const std::string pitches = token.substr(0, colon);
        NoteEvent event{beat, beats, {}};
        if (pitches != "r") {
            std::size_t start = 0;
            while (start <= pitches.size()) {
                const std::size_t plus = std::min(pitches.find('+', start), pitches.size());
                event.pitches.push_back(parsePitch(std::string_view(pitches).substr(start, plus - start)));
                start = plus + 1;
            }
        }
        events.push_back(event);
        beat += beats;
    }
    return events;
}

// Renders a note: frequency Hz, held length s, velocity 0..1.
using Voice = std::function<Buffer(double hz, double seconds, double velocity)>;

class Song {
  public:
    Song(double bpm, int beatsPerBar, int bars, std::uint64_t seed)
        : beatSeconds_(60.0 / bpm),
          beatsPerBar_(beatsPerBar),
          beats_(beatsPerBar * bars),
          rng_(seed),
          mix_(samplesFor(beats_ * beatSeconds_), 0.0) {}

    /// Adds a melody or bass line.
    void line(const std::string& text, const Voice& voice, double gain, Buffer* bus = nullptr) {
        for (const NoteEvent& event : wholeSong(text)) {
            for (int pitch : event.pitches) place(event.beat, event.beats, pitch, voice, gain, bus);
        }
    }

    /// Plays each chord of `chords` at `offsets` beats into every `period` beats it lasts, each hit
    /// `hitBeats` long.
    void comp(const std::string& chords, const std::vector<double>& offsets, double period, double hitBeats,
              const Voice& voice, double gain) {
        for (const NoteEvent& chord : wholeSong(chords)) {
            for (double base = chord.beat; base < chord.beat + chord.beats - 1e-9; base += period) {
                for (double offset : offsets) {
                    if (base + offset >= chord.beat + chord.beats - 1e-9) continue;
                    for (int pitch : chord.pitches)
                        place(base + offset, hitBeats, pitch, voice, gain, nullptr);
                }
            }
        }
    }

    /// Breaks each chord of `chords` into notes `stepBeats` apart, taking chord tones in `order`.
    void arpeggio(const std::string& chords, const std::vector<int>& order, double stepBeats,
                  const Voice& voice, double gain) {
        for (const NoteEvent& chord : wholeSong(chords)) {
            const int steps = static_cast<int>(std::lround(chord.beats / stepBeats));
            for (int s = 0; s < steps; ++s) {
                const int tone = order[s % order.size()] % static_cast<int>(chord.pitches.size());
                place(chord.beat + s * stepBeats, stepBeats * 1.5, chord.pitches[tone], voice, gain, nullptr);
            }
        }
    }

    /// Repeats a drum pattern ('x' full, 'o' soft, '.' rest), one character per `stepBeats`, over the song.
    void drums(const std::string& pattern, double stepBeats, const std::function<Buffer(double)>& hit,
               double gain) {
        const int steps = static_cast<int>(std::lround(beats_ / stepBeats));
        for (int s = 0; s < steps; ++s) {
            const char mark = pattern[s % pattern.size()];
            if (mark == '.') continue;
            const double velocity = (mark == 'x' ? 1.0 : 0.55) * humanise();
            mixCircular(mix_, hit(velocity), offsetOf(s * stepBeats), gain);
        }
    }

    /// An empty bus the length of the song, for lines that get their own effects.
    Buffer bus() const { return Buffer(mix_.size(), 0.0); }
    /// Adds a bus into the mix.
    void add(const Buffer& bus, double gain) { mixCircular(mix_, bus, 0, gain); }
    /// The mixed loop.
    Buffer& mix() { return mix_; }
    /// Length of one beat, s.
    double beatSeconds() const { return beatSeconds_; }
    /// The song's own random numbers.
    Rng& rng() { return rng_; }

  private:
    // A line that is longer or shorter than the song would break the loop, so it is refused.
    std::vector<NoteEvent> wholeSong(const std::string& text) const {
        std::vector<NoteEvent> events = parseLine(text);
        const double length = events.empty() ? 0.0 : events.back().beat + events.back().beats;
        if (std::abs(length - beats_) > 1e-6) {
            throw std::logic_error("line of " + std::to_string(length) + " beats in a song of " +
                                   std::to_string(beats_) + ": " + text);
        }
        return events;
    }

    std::size_t offsetOf(double beat) const { return samplesFor(beat * beatSeconds_); }

    double humanise() { return 1.0 + 0.04 * rng_.bipolar(); }

    void place(double beat, double beats, int pitch, const Voice& voice, double gain, Buffer* bus) {
        // Downbeats a little stronger than the rest.
        const bool downbeat = std::fmod(beat, static_cast<double>(beatsPerBar_)) < 1e-9;
        const double velocity = (downbeat ? 1.0 : 0.85) * humanise();
        mixCircular(bus ? *bus : mix_, voice(midiToHz(pitch), beats * beatSeconds_, velocity), offsetOf(beat),
                    gain);
    }

    double beatSeconds_;
    int beatsPerBar_;
    int beats_;
    Rng rng_;
    Buffer mix_;
};

// Feedback echo over a loop: repeats of the end land at the start. The loop is iterated until the
// echoes have settled.
void echoCircular(Buffer& loop, double delaySeconds, double feedback, double wetLevel, double toneHz) {
    const std::size_t count = loop.size();
    const std::size_t delay = samplesFor(delaySeconds) % count;
    Buffer wet(count, 0.0);
    LowPass tone(toneHz);
    for (int pass = 0; pass < 4; ++pass) {
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t from = (i + count - delay) % count;
            wet[i] = feedback * tone.process(loop[from] + wet[from]);
        }
    }
    for (std::size_t i = 0; i < count; ++i) loop[i] += wetLevel * wet[i];
}

void soften(Buffer& loop, double cutoffHz) {
    LowPass filter(cutoffHz);
    filterCircular(loop, [&](double x) { return filter.process(x); });
}

Buffer musicHome(Rng& rng) {
    // A warm marimba waltz in F major, 3/4 at 100 bpm, 8 bars.
    Song song(100.0, 3, 8, rng.next());
    const Voice mallet = [](double hz, double, double velocity) { return marimba(hz, velocity); };
    const Voice strum = [](double hz, double seconds, double velocity) {
        return pluck(hz, seconds, velocity, 0.7);
    };
    const Voice bass = [](double hz, double seconds, double velocity) {
        return softBass(hz, seconds, velocity);
    };
    Rng& noise = song.rng();

    Buffer lead = song.bus();
    song.line("A4:1 C5 F5 | E5:2 C5:1 | D5:1 F5 D5 | C5:3 | D5:1 F5 A5 | G5:2 F5:1 | F5:1 C5 A4 | G4:2 Bb4:1",
              mallet, 1.0, &lead);
    // A second mallet a sixth below on the long notes, as a marimba duo would.
    song.line("r:3 | G4:2 r:1 | r:3 | E4:3 | r:3 | Bb4:2 r:1 | r:3 | E4:2 r:1", mallet, 0.45, &lead);
    echoCircular(lead, song.beatSeconds() * 1.5, 0.3, 0.35, 2500.0);
    song.add(lead, 1.0);

    song.comp(
        "F3+A3+C4:3 | E3+G3+C4:3 | D3+F3+Bb3:3 | F3+A3+C4:3 | D3+F3+A3:3 | D3+F3+Bb3:3 | F3+A3+C4:3 | "
        "E3+G3+Bb3:3",
        {1.0, 2.0}, 3.0, 0.8, strum, 0.22);
    song.line("F2:2 r:1 | C3:2 r:1 | Bb2:2 r:1 | F2:2 r:1 | D3:2 r:1 | Bb2:2 r:1 | F2:2 r:1 | C3:2 r:1", bass,
              0.6);
    song.drums(
        "x.....", 0.5, [](double v) { return softKick(v); }, 0.35);
    song.drums(
        "o.x.x.", 0.5, [&](double v) { return shaker(v, noise); }, 0.25);
    soften(song.mix(), 6000.0);
    return song.mix();
}

Buffer musicMenu(Rng& rng) {
    // A flute tune over plucked arpeggios in C major, 4/4 at 120 bpm, 8 bars.
    Song song(120.0, 4, 8, rng.next());
    Rng& noise = song.rng();
    const Voice flutey = [&noise](double hz, double seconds, double velocity) {
        return flute(hz, seconds * 0.92, velocity, noise);
    };
    const Voice strum = [](double hz, double seconds, double velocity) {
        return pluck(hz, seconds, velocity, 0.8);
    };
    const Voice bass = [](double hz, double seconds, double velocity) {
        return softBass(hz, seconds, velocity);
    };

    Buffer lead = song.bus();
    song.line(
        "G4:1 C5 E5 G5 | A5:1.5 G5:0.5 E5:2 | F5:1 A5 G5 F5 | E5:1 D5:0.5 C5 D5:2 | "
        "G4:1 C5 E5 G5 | A5:1.5 B5:0.5 C6:2 | A5:1 F5 G5 D5 | C5:3 r:1",
        flutey, 1.0, &lead);
    echoCircular(lead, song.beatSeconds() * 0.75, 0.25, 0.3, 2200.0);
    song.add(lead, 1.0);

    song.arpeggio(
        "C4+E4+G4:4 | A3+C4+E4:4 | F3+A3+C4:4 | G3+B3+D4:4 | C4+E4+G4:4 | A3+C4+E4:4 | "
        "D4+F4+A4:2 G3+B3+D4:2 | C4+E4+G4:4",
        {0, 1, 2, 1}, 0.5, strum, 0.3);
    song.line("C3:2 G2 | A2 E2 | F2 C3 | G2 D3 | C3 G2 | A2 E2 | D3 G2 | C3 G2", bass, 0.55);
    song.drums(
        "x...x...", 0.5, [](double v) { return softKick(v); }, 0.45);
    song.drums(
        "..o...o.", 0.5, [&](double v) { return brushSnare(v, noise); }, 0.3);
    song.drums(
        ".o.o.o.o", 0.5, [&](double v) { return shaker(v, noise); }, 0.2);
    soften(song.mix(), 6000.0);
    return song.mix();
}

Buffer musicFarm(Rng& rng) {
    // A bouncy plucked tune in G major with oom-pah bass and clip-clop wood blocks, 4/4 at 112 bpm, 4 bars.
    Song song(112.0, 4, 4, rng.next());
    Rng& noise = song.rng();
    const Voice banjo = [](double hz, double seconds, double velocity) {
        return pluck(hz, seconds, velocity, 0.5);
    };
    const Voice strum = [](double hz, double seconds, double velocity) {
        return pluck(hz, seconds, velocity, 0.4);
    };
    const Voice bass = [](double hz, double seconds, double velocity) {
        return softBass(hz, seconds, velocity);
    };

    Buffer lead = song.bus();
    song.line(
        "G4:0.5 B4 D5 B4 G4 B4 D5:1 | E5:0.5 D5 C5 E5 G5:1 E5 | F#5:0.5 E5 D5 C5 A4 B4 C5 A4 | "
        "B4:1 A4:0.5 F#4 G4:1.5 r:0.5",
        banjo, 1.0, &lead);
    echoCircular(lead, song.beatSeconds() * 0.5, 0.2, 0.25, 2500.0);
    song.add(lead, 1.0);

    song.comp("G3+B3+D4:4 | G3+C4+E4:4 | F#3+A3+D4:4 | G3+B3+D4:4", {1.0}, 2.0, 0.4, strum, 0.3);
    song.line("G2:1 r D3 r | C3 r G2 r | D3 r A2 r | G2 r D3 r", bass, 0.6);
    song.drums(
        "x...x...", 0.5, [](double v) { return softKick(v); }, 0.35);
    song.drums(
        "x.o.x.o.", 0.5, [&](double v) { return woodBlock(900.0, v, noise); }, 0.16);
    song.drums(
        ".o.o.o.o", 0.5, [&](double v) { return woodBlock(640.0, v, noise); }, 0.16);
    soften(song.mix(), 6000.0);
    return song.mix();
}

Buffer musicMarket(Rng& rng) {
    // A sunny steel-drum calypso in D major with off-beat marimba chords, 4/4 at 104 bpm, 4 bars.
    Song song(104.0, 4, 4, rng.next());
    Rng& noise = song.rng();
    const Voice pan = [](double hz, double, double velocity) { return steelDrum(hz, velocity); };
    const Voice mallet = [](double hz, double, double velocity) { return marimba(hz, velocity); };
    const Voice bass = [](double hz, double seconds, double velocity) {
        return softBass(hz, seconds, velocity);
    };

    Buffer lead = song.bus();
    song.line(
        "F#5:0.75 A5 F#5:0.5 D5:1 E5 | F#5:0.75 D5 B4:0.5 D5:1 F#5 | G5:0.75 F#5 E5:0.5 D5:1 B4 | "
        "C#5:0.75 E5 A5:0.5 G5:1 E5",
        pan, 1.0, &lead);
    echoCircular(lead, song.beatSeconds() * 0.75, 0.25, 0.3, 2500.0);
    song.add(lead, 0.9);

    song.comp("D4+F#4+A4:4 | B3+D4+F#4:4 | G3+B3+D4:4 | A3+C#4+E4+G4:4", {0.5, 1.5, 2.5, 3.5}, 4.0, 0.5,
              mallet, 0.18);
    song.line(
        "D3:0.75 D3 A2:0.5 D3:1 F#2 | B2:0.75 B2 F#2:0.5 B2:1 D3 | G2:0.75 G2 D3:0.5 G2:1 B2 | "
        "A2:0.75 A2 E2:0.5 A2:1 C#3",
        bass, 0.6);
    song.drums(
        "x.....x.x.......", 0.25, [](double v) { return softKick(v); }, 0.4);
    song.drums(
        "....x.......x...", 0.25, [&](double v) { return softClap(v, noise); }, 0.22);
    song.drums(
        "o.o.x.o.o.o.x.o.", 0.25, [&](double v) { return shaker(v, noise); }, 0.18);
    soften(song.mix(), 6000.0);
    return song.mix();
}

Buffer musicRadio(Rng& rng) {
    // The hens' radio: a perky dance tune in C major, 4/4 at 120 bpm, 2 bars (exactly the 4 s that
    // the hens dance), with a clap on two and four.
    Song song(120.0, 4, 2, rng.next());
    Rng& noise = song.rng();
    const Voice mallet = [](double hz, double, double velocity) { return marimba(hz, velocity); };
    const Voice strum = [](double hz, double seconds, double velocity) {
        return pluck(hz, seconds, velocity, 0.35);
    };
    const Voice bass = [](double hz, double seconds, double velocity) {
        return softBass(hz, seconds, velocity);
    };

    Buffer lead = song.bus();
    song.line("C5:0.5 E5 G5 E5 C6:1 G5 | A5:0.5 G5 F5 D5 C5:1.5 r:0.5", mallet, 1.0, &lead);
    echoCircular(lead, song.beatSeconds() * 0.5, 0.2, 0.25, 2500.0);
    song.add(lead, 1.0);

    song.comp("C4+E4+G4:4 | F3+A3+C4:2 G3+B3+D4:2", {0.5, 1.5, 2.5, 3.5}, 4.0, 0.4, strum, 0.25);
    song.line("C3:1 G2 C3 G2 | F2 C3 G2 D3", bass, 0.6);
    song.drums(
        "x...x...x...x...", 0.25, [](double v) { return softKick(v); }, 0.4);
    song.drums(
        "....x.......x...", 0.25, [&](double v) { return softClap(v, noise); }, 0.25);
    song.drums(
        "o.o.o.o.o.o.o.o.", 0.25, [&](double v) { return shaker(v, noise); }, 0.15);
    soften(song.mix(), 6000.0);
    return song.mix();
}

Buffer musicDressup(Rng& rng) {
    // A playful parade for the dress-up: bells over pizzicato chords and a skipping bass in
    // B-flat major, 4/4 at 116 bpm, 4 bars.
    Song song(116.0, 4, 4, rng.next());
    Rng& noise = song.rng();
    const Voice chime = [](double hz, double seconds, double velocity) { return bell(hz, seconds, velocity * 0.8); };
    const Voice pizz = [](double hz, double seconds, double velocity) {
        return pluck(hz, seconds, velocity, 0.3);
    };
    const Voice bass = [](double hz, double seconds, double velocity) {
        return softBass(hz, seconds, velocity);
    };

    Buffer lead = song.bus();
    song.line(
        "F5:0.5 D5 Bb4 D5 F5:1 Bb5 | A5:0.5 G5 F5 Eb5 D5:1 C5 | Eb5:0.5 G5 Bb5 G5 F5:0.5 D5 Bb4:1 | "
        "C5:0.5 D5 Eb5 C5 Bb4:1.5 r:0.5",
        chime, 1.0, &lead);
    echoCircular(lead, song.beatSeconds() * 0.75, 0.25, 0.3, 2800.0);
    song.add(lead, 0.9);

    song.comp("Bb3+D4+F4:4 | F3+A3+C4+Eb4:4 | Eb3+G3+Bb3:4 | F3+A3+C4:2 Bb3+D4+F4:2", {0.5, 1.5, 2.5, 3.5}, 4.0, 0.4,
              pizz, 0.22);
    song.line("Bb2:1 F2 Bb2 D3 | F2 C3 F2 A2 | Eb2 Bb2 Eb3 G2 | F2 C3 Bb2 F2", bass, 0.55);
    song.drums(
        "x...x...", 0.5, [](double v) { return softKick(v); }, 0.35);
    song.drums(
        "..o...o.", 0.5, [&](double v) { return softClap(v, noise); }, 0.2);
    song.drums(
        "o.o.o.o.", 0.5, [&](double v) { return shaker(v, noise); }, 0.16);
    soften(song.mix(), 6000.0);
    return song.mix();
}

}  // namespace

std::vector<Clip> musicClips() {
    return {
        {"music_home", ClipKind::Music, "home screen: marimba waltz in F major, 100 bpm", musicHome},
        {"music_menu", ClipKind::Music, "activity menu: flute over plucked arpeggios in C major, 120 bpm",
         musicMenu},
        {"music_farm", ClipKind::Music,
         "farm activities: bouncy plucked tune with wood blocks in G major, 112 bpm", musicFarm},
        {"music_market", ClipKind::Music, "market: steel-drum calypso in D major, 104 bpm", musicMarket},
        {"music_radio", ClipKind::Music, "the hens' radio: perky marimba dance tune in C major, 120 bpm",
         musicRadio},
        {"music_dressup", ClipKind::Music, "dress-up: bells over pizzicato chords in B-flat major, 116 bpm",
         musicDressup},
    };
}

}  // namespace soundgen
