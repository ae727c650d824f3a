/*
 * Turns float samples into complete compressed files in memory, MP3 through LAME and Ogg Vorbis
 * through libvorbis and libogg. Both encoders take the sound in small chunks, append whatever
 * bytes are ready, then flush what the library still holds back. The MP3 path goes back to fill in
 * its first frame at the end, while the Ogg path wraps packets into pages as it goes. Settings the
 * encoder refuses end the program.
 */
#include "AudioFile.h"

#include <lame/lame.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

std::vector<uint8_t> AudioFile::mp3(const std::vector<float>& mono, int kbps) {
    lame_global_flags* gf = lame_init();
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, 44100);
    lame_set_out_samplerate(gf, 44100);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_VBR(gf, vbr_off);
    lame_set_quality(gf, 2);
    // The Info frame at the start tells decoders the encoder delay and padding, so that a
    // gapless decoder starts the sound at once instead of after ~25 ms of silence.
    lame_set_bWriteVbrTag(gf, 1);
    if (lame_init_params(gf) < 0) {
        std::fprintf(stderr, "artgen: lame refused its settings\n");
        std::exit(1);
    }
    std::vector<uint8_t> out;
    // LAME's worst case for a chunk of 4096 samples: 1.25 * 4096 + 7200 = 12320 bytes.
    std::vector<unsigned char> chunk(static_cast<size_t>(1.25 * 4096 + 7200));
    const size_t step = 4096;
    for (size_t i = 0; i < mono.size(); i += step) {
        // The last chunk may be shorter: 10000 samples go in as 4096, 4096 and 1808.
        int n = static_cast<int>(std::min(step, mono.size() - i));
        int bytes = lame_encode_buffer_ieee_float(gf, mono.data() + i, mono.data() + i, n,
                                                  chunk.data(), static_cast<int>(chunk.size()));
        if (bytes < 0) std::exit(1);
        out.insert(out.end(), chunk.begin(), chunk.begin() + bytes);
    }
    // LAME buffers samples between calls; without the flush the end of the sound would be missing.
    int bytes = lame_encode_flush(gf, chunk.data(), static_cast<int>(chunk.size()));
    if (bytes > 0) out.insert(out.end(), chunk.begin(), chunk.begin() + bytes);
    // The encoder left room for the Info frame at the start; fill it in now that the
    // length is known.
    size_t tag = lame_get_lametag_frame(gf, chunk.data(), chunk.size());
    // Overwrites the reserved bytes in place, so nothing after them moves.
    if (tag > 0 && tag <= out.size())
        std::copy(chunk.begin(), chunk.begin() + static_cast<long>(tag), out.begin());
    lame_close(gf);
    return out;
}

namespace {

// A page only points into the stream's own buffers, so its bytes are copied before the next libogg
// call can reuse them.
void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> AudioFile::oggVorbis(const std::vector<float>& stereo, float quality,
                                          const std::string& title) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, 44100, quality) != 0) std::exit(1);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    // A frame is one left/right pair: 88200 floats are 44100 frames, one second. LOOPLENGTH counts
    // frames too.
    const size_t frames = stereo.size() / 2;
    vorbis_comment_add_tag(&vc, "TITLE", title.c_str());
    vorbis_comment_add_tag(&vc, "LOOPSTART", "0");
    vorbis_comment_add_tag(&vc, "LOOPLENGTH", std::to_string(frames).c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x50c17a1e);  // a fixed serial number keeps the file reproducible

    std::vector<uint8_t> out;
    ogg_packet header, comments, codebooks;
    // A decoder needs these three packets, in this order, before any audio. The flush after them
    // ends the page, so that audio starts on a fresh one.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) appendPage(out, page);

    const size_t step = 1024;
    // Has no end condition because one extra pass must report the end: 2500 frames go in as 1024,
    // 1024, 452 and then 0. That empty write lets the encoder release its last blocks and mark the
    // final packet.
    for (size_t f = 0;; f += step) {
        size_t n = f < frames ? std::min(step, frames - f) : 0;
        if (n == 0) {
            vorbis_analysis_wrote(&vd, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) {
                buffer[0][i] = stereo[(f + i) * 2];
                buffer[1][i] = stereo[(f + i) * 2 + 1];
            }
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
        }
        // A pass may yield no block or several, as block sizes don't follow the chunk size.
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) appendPage(out, page);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &page) != 0) appendPage(out, page);
    // Torn down in reverse order of setup; the info goes last because the encoder state refers to
    // it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}
