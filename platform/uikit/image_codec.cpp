/*
 * Turns PNG and JPEG bytes into RGBA pixels stored bottom row first, and pixels back into either
 * format. DecodeImage picks a decoder by the leading bytes; both decoders check the size in the
 * header before allocating pixels, and fill the result only once the picture has decoded. PNG
 * output is assembled from chunks around a single libdeflate call, with rows supplied by a
 * callback. The JPEG paths share an error handler that leaves libjpeg by longjmp, so each calls
 * setjmp before it creates its libjpeg object.
 */
#include "platform/uikit/image_codec.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE
#include <cstdlib>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>
#include <libdeflate.h>
#include <png.h>

#include <algorithm>
#include <memory>

namespace uikit {

namespace {

// The sides are tested before the product, and the arithmetic is 64-bit, so huge header values are
// rejected without overflowing. Zero sides fail too.
bool SizeAcceptable(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           width * height <= kMaxImagePixels;
}

bool IsPng(std::span<const std::uint8_t> data) {
    // The length test comes first because png_sig_cmp reads eight bytes.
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
    // Reading the header has allocated no pixels yet, so a small file that claims a vast picture
    // is turned away here.
    if (!SizeAcceptable(image.width, image.height)) {
        error = "PNG too large or empty";
        png_image_free(&image);
        return false;
    }
    // The format must be set before the stride is computed, since the stride macro derives the
    // channel count from it. An RGBA picture 3 pixels wide has a stride of 12, passed as -12.
    image.format = PNG_FORMAT_RGBA;
    std::vector<Color32> pixels(static_cast<std::size_t>(image.width) * image.height);
    // A negative stride stores the rows bottom first.
    auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), stride, nullptr)) {
        error = std::string("corrupt PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // Success needs no png_image_free: png_image_finish_read has already released libpng's state.
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    return true;
}

// libjpeg knows only the jpeg_error_mgr, and the callbacks cast its address back to the whole
// struct, so mgr must stay the first member.
struct JpegErrors {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool truncated;
    char message[JMSG_LENGTH_MAX];
};

// libjpeg does not expect error_exit to return. The text is formatted before the jump, because the
// landing code destroys the libjpeg object it is made from.
[[noreturn]] void JpegFail(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Negative levels are warnings, the others trace output. Nothing is printed; only the early end of
// data is remembered, for the decoding loop to notice.
void JpegMessage(j_common_ptr info, int level) {
    // libjpeg pads a truncated stream with grey and only warns; a cut-off file is an error here.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegErrors*>(info->err)->truncated = true;
}

jpeg_error_mgr* InstallJpegErrors(JpegErrors& errors) {
    std::memset(&errors, 0, sizeof errors);
    // jpeg_std_error fills in all the default callbacks, so the two replacements have to be set
    // after it.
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
    // setjmp returns 0 when first called and 1 when JpegFail jumps back here. It precedes
    // jpeg_create_decompress because that call can already fail.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        // The message is copied out because errors ends with this function.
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
    // jpeg_read_header picks a default output space, so this has to come after it and before
    // decompression starts. Four bytes per pixel let scanlines land directly in Color32 storage.
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    pixels.resize(static_cast<std::size_t>(width) * height);
    // Stops at the first sign of truncation instead of filling the remaining rows with padding.
    while (info.output_scanline < info.output_height && !errors.truncated) {
        // Scanlines arrive top first: with height 4, scanline 0 goes to row 3 and scanline 3 to
        // row 0.
        auto row = static_cast<std::size_t>(height - 1 - static_cast<int>(info.output_scanline));
        JSAMPROW line = reinterpret_cast<JSAMPROW>(pixels.data() + row * width);
        jpeg_read_scanlines(&info, &line, 1);
    }
    if (errors.truncated) {
        // Only destroyed, not finished: libjpeg treats finishing before every scanline is read as
        // an error.
        jpeg_destroy_decompress(&info);
        return JpegResult::Truncated;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return JpegResult::Ok;
}

// Decodes into locals and moves them over on success, so a failed decode leaves image unchanged.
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
    // Stands as the answer for unrecognised data; a decoder that fails overwrites it with its own
    // reason. The caller's string is written only on failure.
    std::string why = "not a PNG or JPEG image";
    const bool decoded =
        IsPng(data) ? DecodePng(data, image, why) : IsJpeg(data) ? DecodeJpeg(data, image, why) : false;
    if (!decoded && error) *error = why;
    return decoded;
}

namespace {

// PNG stores its integers most significant byte first: 300 becomes 00 00 01 2C.
void PutBigEndian32(std::uint8_t* at, std::uint32_t value) {
    at[0] = static_cast<std::uint8_t>(value >> 24);
    at[1] = static_cast<std::uint8_t>(value >> 16);
    at[2] = static_cast<std::uint8_t>(value >> 8);
    at[3] = static_cast<std::uint8_t>(value);
}

// Writes length, type, data and CRC. The length counts the data alone, so an empty chunk still
// takes 12 bytes. The array of 5 is a four-letter literal with its terminating zero, which is not
// written.
void AppendChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::uint8_t* data,
                 std::size_t size) {
    std::uint8_t word[4];
    PutBigEndian32(word, static_cast<std::uint32_t>(size));
    out.insert(out.end(), word, word + 4);
    // An index, not a pointer, since the inserts below may move the buffer.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    // The CRC covers the type and the data.
    PutBigEndian32(word, libdeflate_crc32(0, out.data() + typeAt, size + 4));
    out.insert(out.end(), word, word + 4);
}

struct CompressorFree {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

// The whole picture is deflated in one call: libdeflate's fastest level is about twice as fast
// as zlib's on screens, which are mostly long runs of one colour that it finds on the raw rows.
// Measured on a phone screen, trying the filters per row (libpng's default) costs ten times the
// time for a picture a fifth smaller, so each row goes unfiltered.
std::vector<std::uint8_t> EncodePngRows(int width, int height, const PngRowSource& row) {
    if (width <= 0 || height <= 0) return {};
    static_assert(sizeof(Color32) == 4 && alignof(Color32) == 1,
                  "RGBA8 rows are written as they are stored");
    // One filter byte plus four bytes per pixel: a picture 100 wide has rows of 401 bytes, and 200
    // such rows make 80200.
    const std::size_t rowBytes = 1 + static_cast<std::size_t>(width) * 4;
    const std::size_t rawSize = rowBytes * static_cast<std::size_t>(height);
    // Each row is made in place, after its filter byte (0: none).
    const auto raw = std::make_unique_for_overwrite<std::uint8_t[]>(rawSize);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* line = raw.get() + rowBytes * static_cast<std::size_t>(y);
        line[0] = 0;
        auto* pixels = reinterpret_cast<Color32*>(line + 1);
        // The source may fill the space it is given and return it, or return a pointer to pixels
        // of its own; only the second case needs a copy.
        const Color32* made = row(y, pixels);
        if (made != pixels) std::memcpy(pixels, made, rowBytes - 1);
    }
    const std::unique_ptr<libdeflate_compressor, CompressorFree> compressor(
        libdeflate_alloc_compressor(1));
    if (!compressor) return {};
    const std::size_t bound = libdeflate_zlib_compress_bound(compressor.get(), rawSize);
    const auto deflated = std::make_unique_for_overwrite<std::uint8_t[]>(bound);
    const std::size_t deflatedSize =
        libdeflate_zlib_compress(compressor.get(), raw.get(), rawSize, deflated.get(), bound);
    // libdeflate reports output that does not fit as size 0; the caller then gets an empty vector,
    // as for a bad size.
    if (deflatedSize == 0) return {};

    std::vector<std::uint8_t> out;
    // The signature takes 8 bytes, IHDR 25, the frame of one IDAT 12 and IEND 12, 57 in all, so a
    // picture with a single IDAT never makes the vector grow.
    out.reserve(deflatedSize + 128);
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    out.insert(out.end(), kSignature, kSignature + 8);
    std::uint8_t header[13];
    PutBigEndian32(header, static_cast<std::uint32_t>(width));
    PutBigEndian32(header + 4, static_cast<std::uint32_t>(height));
    header[8] = 8;   // bits per channel
    header[9] = 6;   // RGBA
    header[10] = 0;  // deflate
    header[11] = 0;  // the base filter set
    header[12] = 0;  // not interlaced
    AppendChunk(out, "IHDR", header, sizeof header);
    // A chunk holds less than 2^31 bytes; readers take the data split at any point.
    constexpr std::size_t kMaxChunk = std::size_t{1} << 30;
    // A stream of 2.5 GiB would become chunks of 1, 1 and 0.5 GiB.
    for (std::size_t at = 0; at < deflatedSize; at += kMaxChunk) {
        AppendChunk(out, "IDAT", deflated.get() + at, std::min(kMaxChunk, deflatedSize - at));
    }
    AppendChunk(out, "IEND", nullptr, 0);
    return out;
}

std::vector<std::uint8_t> EncodePng(const Color32* pixels, int width, int height) {
    // PNG rows go top first; the pixels are stored bottom row first.
    return EncodePngRows(width, height, [&](int y, Color32*) {
        // Returns the caller's own row and ignores the offered space, so EncodePngRows copies it.
        // With height 3, y = 0 reads stored row 2.
        return pixels + static_cast<std::size_t>(height - 1 - y) * width;
    });
}

namespace {

// On success buffer points to a block that libjpeg allocated, and the caller copies and frees it.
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
    // JPEG has no alpha, so the fourth byte of each pixel is skipped, not blended.
    info.in_color_space = JCS_EXT_RGBA;
    // The defaults depend on the input colour space and include a quality, so this call belongs
    // after the one and before the other.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto row = static_cast<std::size_t>(height - 1 - static_cast<int>(info.next_scanline));
        // The cast only satisfies libjpeg's non-const row type; compression reads the pixels
        // without changing them.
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
    // Out-of-range qualities are pulled in, not refused: 0 becomes 1 and 250 becomes 100.
    quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    std::vector<std::uint8_t> out;
    if (EncodeJpegInto(pixels, width, height, quality, buffer, size)) out.assign(buffer, buffer + size);
    // libjpeg's memory destination allocates with malloc, hence free and not delete.
    std::free(buffer);
    return out;
}

}  // namespace uikit
