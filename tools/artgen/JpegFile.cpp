/*
 * Turns a Cairo image surface into JPEG bytes in memory. It flushes pending drawing, sets up a
 * libjpeg compressor, repacks each row of 32-bit pixels as RGB triples and copies the result into
 * a vector. Cairo stores colours premultiplied, so dropping the alpha byte gives true colours only
 * where alpha is 255.
 */
#include "JpegFile.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

std::vector<uint8_t> JpegFile::encode(cairo_surface_t* surface, int quality) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);

    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The standard handler prints a fatal libjpeg error and exits the process, so the caller gets
    // no error return.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and overwrite the coding settings, so they come after
    // the former and before quality and optimize_coding.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    info.dct_method = JDCT_ISLOW;  // the exact integer DCT, the same on every CPU
    jpeg_start_compress(&info, TRUE);

    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    // jpeg_write_scanlines advances next_scanline, which ends this loop.
    while (info.next_scanline < info.image_height) {
        const auto* px = reinterpret_cast<const uint32_t*>(
            data + static_cast<size_t>(info.next_scanline) * static_cast<size_t>(stride));
        for (int x = 0; x < width; ++x) {
            uint32_t p = px[x];
            row[static_cast<size_t>(x) * 3 + 0] = static_cast<unsigned char>((p >> 16) & 0xff);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<unsigned char>((p >> 8) & 0xff);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<unsigned char>(p & 0xff);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    // Finishing flushes the last data and settles buffer and size, so both are read only
    // afterwards.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}
