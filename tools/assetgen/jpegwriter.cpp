// The asset generator's JPEG writer, on libjpeg (jpegwriter.h).
#include "tools/assetgen/jpegwriter.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace drevalo::assetgen {
namespace {

// Compresses an image to JPEG bytes in memory, feeding libjpeg one row at a time. libjpeg's
// error_exit hook must not return, so Fail formats the message and throws; EncodeJpeg catches
// that, releases the compressor and the output buffer, and passes the exception on.
[[noreturn]] void Fail(j_common_ptr cinfo) {
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    throw std::runtime_error(std::string("jpeg: ") + message);
}

} // namespace

QByteArray EncodeJpeg(const QImage& source, int quality) {
    // Three bytes per pixel in R, G, B order, as input_components and in_color_space declare
    // below.
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    // The error handler has to be in place before jpeg_create_compress, which can already report
    // errors.
    cinfo.err = jpeg_std_error(&jerr);
    jerr.error_exit = Fail;
    jpeg_create_compress(&cinfo);
    // A null buffer makes jpeg_mem_dest allocate one with malloc, which is why both exits call
    // free.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    QByteArray out;
    try {
        jpeg_mem_dest(&cinfo, &buffer, &size);
        cinfo.image_width = JDIMENSION(image.width());
        cinfo.image_height = JDIMENSION(image.height());
        cinfo.input_components = 3;
        cinfo.in_color_space = JCS_RGB;
        // Reads in_color_space and resets the other parameters, so it comes after the former and
        // before every override below.
        jpeg_set_defaults(&cinfo);
        jpeg_set_quality(&cinfo, quality, TRUE);
        cinfo.dct_method = JDCT_ISLOW; // integer DCT: the same bytes everywhere
        cinfo.optimize_coding = FALSE; // standard Huffman tables
        for (int c = 0; c < 3; ++c) {
            cinfo.comp_info[c].h_samp_factor = 1;
            cinfo.comp_info[c].v_samp_factor = 1;
        }
        cinfo.write_JFIF_header = TRUE;
        cinfo.JFIF_major_version = 1;
        cinfo.JFIF_minor_version = 1;
        cinfo.density_unit = 1; // dots per inch
        cinfo.X_density = 72;
        cinfo.Y_density = 72;
        jpeg_start_compress(&cinfo, TRUE);
        while (cinfo.next_scanline < cinfo.image_height) {
            JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
            jpeg_write_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_compress(&cinfo);
        // Copies the bytes before the buffer is freed; buffer and size are final only after
        // jpeg_finish_compress.
        out = QByteArray(reinterpret_cast<const char*>(buffer), qsizetype(size));
    } catch (...) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        throw;
    }
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return out;
}

} // namespace drevalo::assetgen
