#include "platform/uikit/image_codec.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

namespace uikit {

namespace {

bool SizeAcceptable(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

bool IsPng(std::span<const std::uint8_t> data) {
    return data.size() >= 8 && png_sig_cmp(data.data(), 0, 8) == 0;
}

bool IsJpeg(std::span<const std::uint8_t> data) {
    return data.size() >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool DecodePng(std::span<const std::uint8_t> data, DecodedImage& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
        error = std::string("corrupt PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    if (!SizeAcceptable(image.width, image.height)) {
        error = "PNG too large or empty";
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<Color32> pixels(static_cast<std::size_t>(image.width) * image.height);
    // A negative stride stores the rows bottom first.
    auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
        error = std::string("corrupt PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    return true;
}

struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool truncated;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

void JpegMessage(j_common_ptr info, int level) {
    // libjpeg pads a truncated stream with grey and only warns; a cut-off file is an error here.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegErrors*>(info->err)->truncated = true;
}

jpeg_error_mgr* InstallJpegErrors(JpegErrors& errors) {
    std::memset(&errors, 0, sizeof errors);
    jpeg_error_mgr* mgr = jpeg_std_error(&errors.mgr);
    mgr->error_exit = JpegFail;
    mgr->emit_message = JpegMessage;
    return mgr;
}

enum class JpegResult { Ok, Corrupt, TooLarge, Truncated };

// Only trivially destructible locals live between setjmp and longjmp here; the caller turns the
// result into text.
JpegResult DecodeJpegInto(std::span<const std::uint8_t> data, std::vector<Color32>& pixels, int& width,
                          int& height, char (&message)[JMSG_LENGTH_MAX]) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = InstallJpegErrors(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        std::memcpy(message, errors.message, sizeof message);
        return JpegResult::Corrupt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data.data(), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    if (!SizeAcceptable(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return JpegResult::TooLarge;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    pixels.resize(static_cast<std::size_t>(width) * height);
    while (info.output_scanline < info.output_height && !errors.truncated) {
        auto row = static_cast<std::size_t>(height - 1 - static_cast<int>(info.output_scanline));
        JSAMPROW line = reinterpret_cast<JSAMPROW>(pixels.data() + row * width);
        jpeg_read_scanlines(&info, &line, 1);
    }
    if (errors.truncated) {
        jpeg_destroy_decompress(&info);
        return JpegResult::Truncated;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return JpegResult::Ok;
}

bool DecodeJpeg(std::span<const std::uint8_t> data, DecodedImage& image, std::string& error) {
    std::vector<Color32> pixels;
    int width = 0, height = 0;
    char message[JMSG_LENGTH_MAX] = {};
    switch (DecodeJpegInto(data, pixels, width, height, message)) {
        case JpegResult::Ok:
            image.width = width;
            image.height = height;
            image.pixels = std::move(pixels);
            return true;
        case JpegResult::Corrupt: error = std::string("corrupt JPEG: ") + message; return false;
        case JpegResult::TooLarge: error = "JPEG too large or empty"; return false;
        case JpegResult::Truncated: error = "corrupt JPEG: data ends early"; return false;
    }
    return false;
}

}  // namespace

bool DecodeImage(std::span<const std::uint8_t> data, DecodedImage& image, std::string* error) {
    std::string why = "not a PNG or JPEG image";
    const bool decoded =
        IsPng(data) ? DecodePng(data, image, why) : IsJpeg(data) ? DecodeJpeg(data, image, why) : false;
    if (!decoded && error) *error = why;
    return decoded;
}

namespace {

void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void NoFlush(png_structp) {}

// Only trivially destructible locals live between setjmp and longjmp here; the caller owns the
// row buffer and the output.
bool EncodePngInto(const PngRowSource& source, int width, int height, Color32* scratch,
                   std::vector<std::uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendPngBytes, NoFlush);
    // Screens are mostly long runs of one colour, which deflate's fastest level finds on the
    // raw rows; measured on a phone screen, trying the filters per row (libpng's default) costs
    // ten times the time for a picture a fifth smaller.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                 PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, reinterpret_cast<png_const_bytep>(source(y, scratch)));
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePngRows(int width, int height, const PngRowSource& row) {
    if (width <= 0 || height <= 0) return {};
    static_assert(sizeof(Color32) == 4, "RGBA8 rows are written as they are stored");
    std::vector<Color32> scratch(static_cast<std::size_t>(width));
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(width) * height / 4 + 4096);
    if (!EncodePngInto(row, width, height, scratch.data(), out)) return {};
    out.shrink_to_fit();
    return out;
}

std::vector<std::uint8_t> EncodePng(const Color32* pixels, int width, int height) {
    // PNG rows go top first; the pixels are stored bottom row first.
    return EncodePngRows(width, height, [&](int y, Color32*) {
        return pixels + static_cast<std::size_t>(height - 1 - y) * width;
    });
}

namespace {

bool EncodeJpegInto(const Color32* pixels, int width, int height, int quality, unsigned char*& buffer,
                    unsigned long& size) {
    jpeg_compress_struct info;
    JpegErrors errors;
    info.err = InstallJpegErrors(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto row = static_cast<std::size_t>(height - 1 - static_cast<int>(info.next_scanline));
        auto line = reinterpret_cast<JSAMPROW>(const_cast<Color32*>(pixels + row * width));
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeJpeg(const Color32* pixels, int width, int height, int quality) {
    if (width <= 0 || height <= 0) return {};
    quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> out;
    if (EncodeJpegInto(pixels, width, height, quality, buffer, size)) out.assign(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace uikit
