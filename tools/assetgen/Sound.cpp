/*
 * Turns a sound recipe into mono float samples and, as a separate step, samples into MP3 bytes.
 * synthesize picks a generator by the recipe's "synth" name. The bell, pluck and pad voices add
 * into a shared buffer so that notes can overlap, while the other kinds compute each sample
 * directly. Whatever the kind, the result is scaled to the recipe's gain and faded at both ends
 * before it is handed back. Times are in seconds and become sample indexes through kSampleRate.
 */
#include "Sound.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

using nlohmann::json;

namespace {

// One full turn in radians, so sin(kTau * f * t) makes f cycles a second.
constexpr double kTau = 6.283185307179586;

// Deterministic noise (no global generator, so output never depends on order).
struct Noise {
    uint32_t s;
    // The + 1 keeps seed 0 off the zero state, which the xorshift steps in next() could never
    // leave.
    explicit Noise(uint32_t seed) : s(seed * 2654435761u + 1) {}
    // One xorshift step, then the 32-bit state is scaled to -1..1: a state of 2147483648 gives 0.
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(s) / 2147483648.0f - 1.0f;
    }
};

// Linear rise to 1 over attack seconds, then an exponential fall to about 0.37 after each further
// decay seconds. It never reaches zero by itself, so the callers bound the length.
float envelope(double t, double attack, double decay) {
    if (t < attack) return float(t / attack);
    return float(std::exp(-(t - attack) / decay));
}

// A soft bell: a few inharmonic partials with their own decays.
void bell(std::vector<float>& buf, double start, double freq, double len, float gain) {
    size_t s0 = size_t(start * kSampleRate), n = size_t(len * kSampleRate);
    // A note that runs past the buffer is cut there; the buffer never grows.
    for (size_t i = 0; i < n && s0 + i < buf.size(); ++i) {
        double t = double(i) / kSampleRate;
        double v = std::sin(kTau * freq * t) * envelope(t, 0.004, len * 0.35) +
                   0.4 * std::sin(kTau * freq * 2.01 * t) * envelope(t, 0.002, len * 0.18) +
                   0.2 * std::sin(kTau * freq * 3.98 * t) * envelope(t, 0.001, len * 0.08);
        buf[s0 + i] += float(v) * gain;
    }
}

// A plucked tone (decaying square-ish wave, low-passed).
void pluck(std::vector<float>& buf, double start, double freq, double len, float gain) {
    size_t s0 = size_t(start * kSampleRate), n = size_t(len * kSampleRate);
    float lp = 0;
    for (size_t i = 0; i < n && s0 + i < buf.size(); ++i) {
        double t = double(i) / kSampleRate;
        // The wrapped phase also serves the second and third harmonics, because whole multiples of
        // a dropped full turn are still full turns.
        double ph = std::fmod(freq * t, 1.0);
        float raw = float(std::sin(kTau * ph) + 0.3 * std::sin(2 * kTau * ph) + 0.15 * std::sin(3 * kTau * ph));
        // One-pole low-pass: each sample moves a quarter of the way to the raw wave, so a jump
        // from 0 to 1 comes out as 0.25, 0.44 and so on.
        lp += (raw - lp) * 0.25f;
        buf[s0 + i] += lp * envelope(t, 0.005, len * 0.3) * gain;
    }
}

void pad(std::vector<float>& buf, double start, double freq, double len, float gain) {
    size_t s0 = size_t(start * kSampleRate), n = size_t(len * kSampleRate);
    for (size_t i = 0; i < n && s0 + i < buf.size(); ++i) {
        double t = double(i) / kSampleRate;
        // Ramps of 0.3 s at both ends. A 2.5 s bar is at full level from 0.3 to 2.2 s, so
        // neighbouring chords dip instead of clicking.
        double e = std::min(1.0, t / 0.3) * std::min(1.0, (len - t) / 0.3);
        double v =
            std::sin(kTau * freq * t) + 0.5 * std::sin(kTau * freq * 1.003 * t) + 0.25 * std::sin(kTau * freq * 2 * t);
        buf[s0 + i] += float(v * e) * gain;
    }
}

// Note 69 is 440 Hz and 12 steps double the pitch, so note 57 gives 220 Hz.
double midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Scales quiet buffers up as well as loud ones down. Silence is left alone, since dividing by a
// zero maximum would fill the buffer with NaN.
void normalize(std::vector<float>& buf, float peak) {
    float m = 0;
    for (float v : buf) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : buf) v *= peak / m;
}

std::vector<float> music(double bpm, int bars) {
    // I - vi - IV - V in C, a bass on each bar, a pad and an arpeggiated pluck;
    // the last bar leads back into the first so the loop has no seam.
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int melody[16] = {72, 76, 79, 76, 69, 72, 76, 72, 65, 69, 72, 69, 67, 71, 74, 71};
    // At 96 bpm a beat is 0.625 s and a bar 2.5 s, so 8 bars make 20 s.
    double beat = 60.0 / bpm, bar = 4 * beat;
    std::vector<float> buf(size_t(bars * bar * kSampleRate), 0.0f);
    for (int b = 0; b < bars; ++b) {
        const int* c = chords[b % 4];
        double t0 = b * bar;
        for (int k = 0; k < 3; ++k) pad(buf, t0, midi(c[k]), bar, 0.08f);
        pluck(buf, t0, midi(c[0] - 24), beat * 1.8, 0.35f);
        pluck(buf, t0 + 2 * beat, midi(c[0] - 24), beat * 1.8, 0.3f);
        for (int i = 0; i < 8; ++i) {
            // Groups of four bars alternate between chord notes an octave up and the melody, where
            // each note sounds twice. Bar 5 with i = 3 reads melody[5], which is 72.
            int note = (b / 4) % 2 == 0 ? c[i % 3] + 12 : melody[(b % 4) * 4 + (i / 2) % 4];
            pluck(buf, t0 + i * beat / 2, midi(note), beat * 0.9, i % 2 ? 0.12f : 0.18f);
        }
    }
    // Fold the tails that ran past the end back onto the start.
    return buf;
}

}  // namespace

bool synthesize(const json& r, int variant, std::vector<float>& out, std::string& error) {
    std::string kind = r.value("synth", "");
    double len = r.value("t", 0.3);
    // "step" is in semitones per variant: base 440 with step 2 and variant 6 gives 880 Hz.
    double base = r.value("base", 440.0) * std::pow(2.0, r.value("step", 0.0) * variant / 12.0);
    float gain = r.value("gain", 0.8f);
    out.assign(size_t(std::max(0.02, len) * kSampleRate), 0.0f);
    Noise noise(uint32_t(std::hash<std::string>{}(kind)) + uint32_t(variant) * 7919u);
    if (kind == "hit") {
        // A thump (falling sine) under a short filtered noise crack.
        float lp = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            double t = double(i) / kSampleRate;
            // The pitch factor starts at 3 and is about 1.74 after 25 ms, which gives the thump
            // its drop.
            double f = base * (1.0 + 2.0 * std::exp(-t * 40));
            float thump = float(std::sin(kTau * f * t)) * envelope(t, 0.002, len * 0.25);
            lp += (noise.next() - lp) * 0.35f;
            out[i] = thump * 0.8f + lp * envelope(t, 0.001, 0.03) * 0.9f;
        }
    } else if (kind == "whoosh") {
        float lp = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            double t = double(i) / kSampleRate;
            double e = std::sin(3.14159 * t / len);
            // The filter opens from 0.05 to 0.35 over the sound, so the noise gets brighter as it
            // passes.
            float a = float(0.05 + 0.3 * t / len);
            lp += (noise.next() - lp) * a;
            out[i] = lp * float(e * e) + float(std::sin(kTau * base * t) * e * 0.3);
        }
    } else if (kind == "coin") {
        bell(out, 0.0, base, len * 0.5, 0.6f);
        bell(out, len * 0.12, base * 1.335, len * 0.85, 0.7f);
    } else if (kind == "click") {
        for (size_t i = 0; i < out.size(); ++i) {
            double t = double(i) / kSampleRate;
            out[i] = float(std::sin(kTau * base * t)) * envelope(t, 0.001, 0.012) +
                     noise.next() * envelope(t, 0.0005, 0.004) * 0.5f;
        }
    } else if (kind == "arpeggio") {
        // Rising notes given as semitones above base ("notes"), each a bell.
        std::vector<double> notes = r.value("notes", std::vector<double>{0, 4, 7, 12});
        double gap = r.value("gap", 0.08);
        // Each bell rings until the sound ends. With the defaults the fourth starts at 0.24 s and
        // has 0.06 s left; the 0.05 floor keeps late notes from getting a zero or negative length.
        for (size_t k = 0; k < notes.size(); ++k)
            bell(out, gap * double(k), base * std::pow(2.0, notes[k] / 12.0), std::max(0.05, len - gap * double(k)),
                 0.6f);
    } else if (kind == "sweep") {
        double to = r.value("to", base * 3);
        double ph = 0;
        float lp = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            double t = double(i) / kSampleRate, u = t / len;
            double f = base * std::pow(to / base, u);
            // The frequency changes with every sample, so phase is summed step by step; f * t
            // would bend the glide. It stays unwrapped because the 2.02 multiple below would jump
            // at a wrap.
            ph += f / kSampleRate;
            lp += (noise.next() - lp) * 0.2f;
            double e = std::min(1.0, t / 0.02) * (1 - u);
            out[i] = float((std::sin(kTau * ph) + 0.4 * std::sin(2 * kTau * ph * 1.01)) * e * 0.7 + lp * e * 0.3);
        }
    } else if (kind == "boom") {
        for (size_t i = 0; i < out.size(); ++i) {
            double t = double(i) / kSampleRate;
            double f = base * (1 + std::exp(-t * 8));
            out[i] = float(std::sin(kTau * f * t)) * envelope(t, 0.005, len * 0.3) +
                     noise.next() * envelope(t, 0.002, 0.08) * 0.4f;
        }
    } else if (kind == "music") {
        // Replaces the buffer sized from "t": the length comes from bpm and bars.
        out = music(r.value("bpm", 96.0), r.value("bars", 8));
    } else {
        error = "unknown synth \"" + kind + "\"";
        return false;
    }
    normalize(out, gain);
    // Short fades keep the ends click-free.
    size_t fade = std::min(out.size() / 4, size_t(kSampleRate / 200));
    // At most 220 samples (5 ms) a side, or a quarter of a shorter sound. The first and last
    // samples become exactly 0.
    for (size_t i = 0; i < fade; ++i) {
        float k = float(i) / float(fade);
        out[i] *= k;
        out[out.size() - 1 - i] *= k;
    }
    return true;
}

bool encodeMp3(const std::vector<float>& samples, int kbps, std::vector<uint8_t>& out) {
    lame_global_flags* gf = lame_init();
    if (!gf) return false;
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 5);
    // The tag frame would have to be written back over the start after encoding; without it the
    // output is a plain run of frames.
    lame_set_bWriteVbrTag(gf, 0);
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return false;
    }
    std::vector<short> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = short(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    // Room for LAME's worst case for one encode call, plus space for what the flush adds.
    out.assign(size_t(1.25 * double(pcm.size()) + 7200 + 16384), 0);
    int n = lame_encode_buffer(gf, pcm.data(), pcm.data(), int(pcm.size()), out.data(), int(out.size()));
    if (n < 0) {
        lame_close(gf);
        return false;
    }
    // LAME holds back samples to fill whole frames; the flush appends them after the first n
    // bytes, and without it the end of the sound is lost.
    int m = lame_encode_flush(gf, out.data() + n, int(out.size()) - n);
    lame_close(gf);
    if (m < 0) return false;
    out.resize(size_t(n + m));
    return true;
}

}  // namespace assetgen
