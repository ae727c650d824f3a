#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encoders for the game's sounds. Both write no dates, no encoder settings that vary and a
// fixed stream serial, so the same samples always give the same bytes.
class AudioFile {
  public:
    // MPEG-1 layer III, mono, 44.1 kHz, constant bit rate, no ID3 tag; the first frame is
    // LAME's Info frame with the encoder delay and padding for gapless decoding.
    static std::vector<uint8_t> mp3(const std::vector<float>& mono, int kbps);
    // Ogg Vorbis, stereo (interleaved left/right), 44.1 kHz, at a VBR quality in [-0.1, 1].
    // The comments mark the whole file as the loop (LOOPSTART/LOOPLENGTH).
    static std::vector<uint8_t> oggVorbis(const std::vector<float>& stereo, float quality,
                                          const std::string& title);
};
