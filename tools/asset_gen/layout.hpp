#pragma once
// The lane world's figures, shared by the lane texture and the meshes so that the arrows, the pin
// spots and the geometry agree with each other and with the game scene (assets/scenes/1.json).
// Game units: 1 unit = 4.61 in; x across (+x the bowler's right), y up, z toward the pins.

#include <cmath>

namespace pinrova::gen::layout {

inline constexpr float kInch = 1.0f / 4.61f;
inline constexpr float kFoot = 12.0f * kInch;

inline constexpr float kLaneHalfWidth = 4.5f;
inline constexpr int kBoards = 39;
inline constexpr float kBoardWidth = 2 * kLaneHalfWidth / kBoards;
inline constexpr float kGutterWidth = 2.0f;
inline constexpr float kGutterBottomY = -0.6f;
inline constexpr float kDividerInnerX = kLaneHalfWidth + kGutterWidth;  // 6.5: kickbacks start here
inline constexpr float kDividerOuterX = kDividerInnerX + 1.0f;          // 7.5
inline constexpr float kLanePitch = 2 * kDividerOuterX;                 // neighbouring lanes' spacing

inline constexpr float kApproachStartZ = -12.0f;
inline constexpr float kFoulLineZ = 1.0f;
inline constexpr float kDeckStartZ = 80.0f;
inline constexpr float kHeadPinZ = 86.0f;
inline constexpr float kPinSpacing = 12 * kInch;
inline constexpr float kRowSpacing = kPinSpacing * 0.8660254f;
inline constexpr float kPitEdgeZ = kHeadPinZ + 34.2f * kInch;  // 93.42
inline constexpr float kPitBackZ = 100.0f;
inline constexpr float kPitFloorY = -2.5f;
inline constexpr float kKickbackStartZ = 79.0f;
inline constexpr float kKickbackTopY = 7.0f;
inline constexpr float kMaskingBottomY = 7.0f;  // the scene's ceiling over the deck
inline constexpr float kMaskingTopY = 10.5f;
inline constexpr float kMaskingZ = kDeckStartZ;

// The lane is shorter than regulation (60 ft foul line to head pin): marks measured in feet from
// the foul line are placed at the same fraction of this lane's length.
inline constexpr float kLengthScale = (kHeadPinZ - kFoulLineZ) / (60 * kFoot);
inline constexpr float zAtFeet(float feet) { return kFoulLineZ + feet * kFoot * kLengthScale; }

// Board n counted from the right edge (1 = rightmost), as bowlers number them.
inline constexpr float boardCentreX(int board) { return kLaneHalfWidth - (float(board) - 0.5f) * kBoardWidth; }

// Pin spot of pin index 0..9 (regulation order 1..10, rows front to back, left to right).
inline void pinSpot(int index, float& x, float& z) {
  static const int rowOf[10] = {0, 1, 1, 2, 2, 2, 3, 3, 3, 3};
  static const int colOf[10] = {0, 0, 1, 0, 1, 2, 0, 1, 2, 3};
  const int row = rowOf[index];
  x = (float(colOf[index]) - float(row) / 2) * kPinSpacing;
  z = kHeadPinZ + float(row) * kRowSpacing;
}

// [SECTION] The "Lane/wood" texture: 768 × 2048, rows follow z (row 0 at the pit edge, the last
// row at the start of the approach); columns 0..511 are the lane surface from x = -4.5 to 4.5,
// the rest hold the other parts of the lane mesh. About 20 rows a unit along the lane: the view
// squeezes the lane along z, so even the nearest boards use no more (and the texture, 8 MB with
// its smaller levels, is the largest the game holds).
inline constexpr int kWoodWidth = 768;
inline constexpr int kWoodHeight = 2048;
inline constexpr int kWoodLaneColumns = 512;
inline constexpr float kWoodFarZ = kPitEdgeZ;
inline constexpr float kWoodNearZ = kApproachStartZ;
// Columns of the parts strips.
inline constexpr int kGutterCol0 = 512, kGutterCol1 = 576;      // gutter channel (z >= foul line),
                                                                 // approach sides (z < foul line)
inline constexpr int kCappingCol0 = 576, kCappingCol1 = 608;    // divider tops and kickback faces
inline constexpr int kPictureCol0 = 608, kPictureCol1 = 768;    // pictures, stacked by rows:
inline constexpr int kMaskingRow0 = 0, kMaskingRow1 = 512;      //   masking front, turned a quarter
inline constexpr int kPitRow0 = 544, kPitRow1 = 672;            //   pit curtain and floor
inline constexpr int kHoodRow0 = 704, kHoodRow1 = 832;          //   inside of the masking hood

inline float woodRowOfZ(float z) { return (kWoodFarZ - z) / (kWoodFarZ - kWoodNearZ) * float(kWoodHeight); }
inline float woodZOfRow(float row) { return kWoodFarZ - row / float(kWoodHeight) * (kWoodFarZ - kWoodNearZ); }

}  // namespace pinrova::gen::layout

namespace pinrova::gen::layout {

// [SECTION] The "Room/room" atlas, 1024 × 1024, for Meshes/room. Regions in pixels [x0, x1) × [y0, y1).
struct AtlasRegion {
  int x0, y0, x1, y1;
};
inline constexpr int kRoomSize = 1024;
inline constexpr AtlasRegion kRoomLane{0, 0, 128, 1024};       // a neighbour's lane, rows as Lane/wood
inline constexpr AtlasRegion kRoomGutter{128, 0, 192, 1024};   // its gutters, rows as Lane/wood
inline constexpr AtlasRegion kRoomCapping{192, 0, 224, 1024};  // dividers and kickbacks
inline constexpr AtlasRegion kRoomPin{224, 0, 288, 256};       // the pins' paint
inline constexpr AtlasRegion kRoomPit{224, 256, 288, 512};     // pit curtains and hoods
inline constexpr AtlasRegion kRoomMasking{288, 0, 1024, 170};  // a masking unit's front
inline constexpr AtlasRegion kRoomWall{288, 176, 656, 544};    // wall tile, 10 × 10 units
inline constexpr AtlasRegion kRoomCarpet{656, 176, 1024, 544}; // carpet tile, 8 × 8 units
inline constexpr AtlasRegion kRoomCeiling{288, 560, 656, 928}; // ceiling tile with a light, 10 × 10 units
inline constexpr float kRoomHalfWidth = kDividerOuterX + 3 * kLanePitch;  // three lanes either side
inline constexpr float kRoomBackZ = -30.0f;
inline constexpr float kRoomEndZ = 96.0f;       // the pits' back wall beside our lane
inline constexpr float kRoomCeilingY = 16.0f;
inline constexpr float kWallTile = 10.0f, kCarpetTile = 8.0f, kCeilingTile = 10.0f;

}  // namespace pinrova::gen::layout
