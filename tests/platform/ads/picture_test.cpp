/*
 * Checks how picture sizes are read from headers and how whole pictures are decoded, using byte
 * strings built here and pictures from the source tree. The builders make just enough of a PNG or
 * JPEG for its size to be found, and the decode tests lengthen the PNG header with hand-made
 * chunks. Several refusals are told apart by a piece of the error text, so rewording those
 * messages breaks these tests.
 */
#include "platform/ads/picture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>

namespace pinrova {
namespace {

// A file that does not open gives an empty string, which the reader refuses like data that is cut
// short.
std::string shippedPicture(const std::string& name) {
  std::ifstream in(std::string(PINROVA_SOURCE_DIR) + "/assets/ads/pictures/" + name, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Gives 29 bytes: signature, IHDR length and type, width and height with the high byte first, then
// five more header bytes. The checksum is left off, so a caller that adds chunks must put four
// bytes after it first. 640 goes out as 00 00 02 80.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
  // The explicit 16 keeps the zero bytes; without it the string would end at the first one.
  std::string png("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16);
  for (std::uint32_t v : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xff);
  }
  return png + std::string("\x08\x06\x00\x00\x00", 5);
}

// SOI, an APP0 segment to skip, then a baseline frame header.
std::string jpegHeader(int width, int height) {
  std::string jpeg("\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\xc0\x00\x11\x08", 13);
  // A JPEG frame header holds the height before the width: 1280 x 720 becomes 02 d0 05 00.
  jpeg += static_cast<char>(height >> 8);
  jpeg += static_cast<char>(height & 0xff);
  jpeg += static_cast<char>(width >> 8);
  jpeg += static_cast<char>(width & 0xff);
  return jpeg + std::string("\x03\x01\x22\x00", 4);
}

TEST(PictureHeader, GivesTheSizeThePngOrJpegHeaderDeclares) {
  struct Case {
    std::string bytes;
    PictureFormat format;
    int width, height;
  };
  for (const Case& c : {Case{pngHeader(640, 480), PictureFormat::Png, 640, 480},
                        Case{jpegHeader(1280, 720), PictureFormat::Jpeg, 1280, 720},
                        Case{shippedPicture("versus.png"), PictureFormat::Png, 768, 512}}) {
    std::string error;
    const auto size = readPictureSize(c.bytes, error);
    ASSERT_TRUE(size) << error;
    EXPECT_EQ(size->format, c.format);
    EXPECT_EQ(size->width, c.width);
    EXPECT_EQ(size->height, c.height);
  }
}

TEST(PictureHeader, RefusesWhatIsNotAPngOrJpegOrIsCutShort) {
  // Cutting at 20 bytes leaves the width but no height, the JPEG ends right after an APP0 length
  // of 16, and a width of 0 is refused even though the size bytes are all there.
  for (const std::string& bytes : {std::string("GIF89a....."), std::string("<html>"), pngHeader(10, 10).substr(0, 20),
                                   std::string("\xff\xd8\xff\xe0\x00\x10", 6), pngHeader(0, 10), std::string()}) {
    std::string error;
    EXPECT_FALSE(readPictureSize(bytes, error)) << bytes.size();
    EXPECT_FALSE(error.empty());
  }
}

TEST(PictureDecode, DecodesAShippedPictureToItsHeaderSize) {
  std::string error;
  const auto image = decodePicture(shippedPicture("shop_icon.png"), {}, error);
  ASSERT_TRUE(image) << error;
  EXPECT_EQ(image->width, 256);
  EXPECT_EQ(image->height, 256);
  EXPECT_EQ(image->pixels.size(), 256u * 256u * 4u);
}

TEST(PictureDecode, RefusesAHeaderOverTheLimitBeforeDecoding) {
  // A few bytes that claim a picture of 30000 x 30000: never handed to the decoder.
  std::string error;
  EXPECT_FALSE(decodePicture(pngHeader(30000, 30000), {}, error));
  EXPECT_NE(error.find("over the limit"), std::string::npos) << error;

  EXPECT_FALSE(decodePicture(shippedPicture("versus.png"), PictureLimits{512, 512}, error));
  EXPECT_NE(error.find("768 x 512"), std::string::npos) << error;
}

// A chunk: length, type, data and a checksum (left wrong: the decoder must refuse it anyway).
std::string pngChunk(const std::string& type, const std::string& data) {
  std::string chunk;
  const auto length = static_cast<std::uint32_t>(data.size());
  for (int shift = 24; shift >= 0; shift -= 8) chunk += static_cast<char>((length >> shift) & 0xff);
  return chunk + type + data + "\x12\x34\x56\x78";
}

TEST(PictureDecode, RefusesACorruptBodyBehindAGoodHeader) {
  std::string error;
  const std::string corrupt = pngHeader(64, 64) + "\x12\x34\x56\x78" + pngChunk("IDAT", std::string(300, 'z'));
  EXPECT_FALSE(decodePicture(corrupt + pngChunk("IEND", ""), {}, error));
  EXPECT_NE(error.find("does not decode"), std::string::npos) << error;

  // A chunk that claims to run past the end of the data is refused before decoding: the decoder
  // would read and checksum the missing bytes, up to 2 GiB of them.
  EXPECT_FALSE(decodePicture(pngHeader(64, 64) + "\x12\x34\x56\x78" + "\x72\x00\x00\x00bKGD" +
                                 std::string(300, 'z'),
                             {}, error));
  EXPECT_NE(error.find("past the end"), std::string::npos) << error;
  // The body is as corrupt as in the first case, yet the message is about IEND, so the missing end
  // chunk has to be found before the body is decoded.
  EXPECT_FALSE(decodePicture(corrupt, {}, error)) << "no IEND";
  EXPECT_NE(error.find("IEND"), std::string::npos) << error;

  std::string cut = shippedPicture("shop_icon.png");
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(decodePicture(cut, {}, error));
}

}  // namespace
}  // namespace pinrova
