"""The lane world: figures, pins, triggers, walls and the ball's body.

Units: 1 unit = 4.61 in, so the lane is 9 units wide (x = -4.5 .. 4.5), the lane top is y = 0
and the ball rolls along +z from z = 0. +x is the bowler's right. Layers: 8 ground (lane, deck,
gutters, approach: what the ball's shadow ray hits), 9 ball, 10 pins, 11 pit and walls,
12 the pin triggers, which only see pins, 13 the end and gutter triggers, which only see the ball.
"""

import math

from game_scene.common import node, box, r4

INCH = 1.0 / 4.61

# World figures
LAYER_GROUND, LAYER_BALL, LAYER_PINS, LAYER_WALLS, LAYER_TRIGGERS, LAYER_BALL_TRIGGERS = 8, 9, 10, 11, 12, 13
GRAVITY = 84.0                 # 9.81 m/s² in units per second squared

LANE_HALF_WIDTH = 4.5
GUTTER_WIDTH = 2.0
GUTTER_FLOOR_Y = -0.6          # a gutter ball runs 0.6 below the lane top
WALL_INNER_X = LANE_HALF_WIDTH + GUTTER_WIDTH   # 6.5: the kickbacks and side walls start here
WALL_THICKNESS = 1.0
WALL_TOP_Y = 8.0
APPROACH_START_Z = -12.0
APPROACH_END_Z = 2.0           # the approach (outside levelParent) holds the ball while the lane is hidden
LANE_START_Z = 1.0             # where the gutters begin
HEAD_PIN_Z = 86.0
PIN_SPACING = 12 * INCH        # 2.6
ROW_SPACING = PIN_SPACING * math.sqrt(3) / 2  # 2.25
PIT_EDGE_Z = HEAD_PIN_Z + 34.2 * INCH         # 93.4: deck end, regulation distance behind the head pin
PIT_FLOOR_Y = -2.5
PIT_BACK_Z = 100.0
CEILING_Y = 7.0                # the masking unit over the pins: flying pins fall back
CEILING_START_Z = 80.0
FLOOR_BOTTOM_Y = -3.5

BALL_RADIUS = 4.25 * INCH      # 0.92
# Collisions depend only on the ball-to-pin mass ratio (4.3, as with a 15 lb ball and 3 lb 8 oz
# pins). The absolute figure sets how hard the controller's pocket scatter (a fixed explosion
# force) throws the pins: at these masses a good pocket hit mostly strikes, as intended.
BALL_MASS = 1.55
PIN_MASS = 0.36
PIN_HEIGHT = 15 * INCH         # 3.25
PIN_COM_Y = 0.38 * PIN_HEIGHT  # centre of gravity 5.7 in up
PIN_DRAG, PIN_ANGULAR_DRAG = 0.05, 0.3

# Materials: a pair's friction and bounce are the products of both sides'. The lane and the deck
# are one surface: 0.04 against the ball (oil), 0.3 against a pin; pin on pin 0.3, ball on pin
# 0.04. Bounces: ball on pin 0.68, pin on pin 0.64, pin on lane 0.16.
BALL_FRICTION, BALL_RESTITUTION = 0.073, 0.85
PIN_FRICTION, PIN_RESTITUTION = 0.55, 0.8
LANE_FRICTION, LANE_RESTITUTION = 0.55, 0.2
GUTTER_FRICTION, GUTTER_RESTITUTION = 0.3, 0.1
KICKBACK_FRICTION, KICKBACK_RESTITUTION = 0.4, 0.3   # boards: pins come back into play, tamely
PIT_FRICTION, PIT_RESTITUTION = 0.8, 0.05            # the cushion and pit floor soak pins up
# Nothing rolls for long in the pit: a ball or pin rolling there on its own would keep every body it
# touches awake until the rack is reset. Against the ball (friction 0.073) this still stops it
# within a second or so.
PIT_ROLLING_FRICTION = 1.0

# Pin profile (height, diameter) in inches from the base, in three convex sections cut at the
# places where the outline turns inward (below the neck and at the neck).
PIN_SECTIONS_INCHES = [
    [(0.0, 2.031), (0.75, 2.828), (2.25, 3.906), (3.375, 4.510), (4.5, 4.766), (5.875, 4.563), (7.25, 3.703)],
    [(7.25, 3.703), (8.625, 2.472), (9.375, 1.965), (10.0, 1.797)],
    [(10.0, 1.797), (10.875, 1.870), (11.75, 2.094), (12.5, 2.406), (13.5, 2.547), (14.4, 2.1), (15.0, 1.0)],
]
PIN_SEGMENTS = 12

# Where a pin counts as standing: a box around its head. A pin lying down is at most a belly
# (1.04) high, so it is out of the box; a standing pin would have to slide 1.3 units off its spot
# or tilt past 25 degrees (it tips over at 10) to leave it.
PIN_TRIGGER_SIZE = [2.0, 1.3, 2.0]
PIN_TRIGGER_CENTER_Y = 2.95    # 2.3 .. 3.6: only the head section reaches in, which keeps it cheap

# Regulation order: 1; 2 3; 4 5 6; 7 8 9 10, left to right as the bowler sees them.
PIN_ROWS = [[0], [1, 2], [3, 4, 5], [6, 7, 8, 9]]


def pin_spots():
    spots = {}
    for row, pins in enumerate(PIN_ROWS):
        for col, index in enumerate(pins):
            x = (col - row / 2.0) * PIN_SPACING
            spots[index] = (round(x, 4), 0.0, round(HEAD_PIN_Z + row * ROW_SPACING, 4))
    return [spots[i] for i in range(10)]




# The world
def physics_settings():
    # Each trigger is only tested against what it reports on: pins lying in the pit, deep inside
    # the end trigger, would otherwise be tested against it every substep.
    return {"type": "PhysicsSettings", "gravity": [0, -GRAVITY, 0],
            "layerCollisionMasks": [[LAYER_TRIGGERS, 1 << LAYER_PINS], [LAYER_BALL_TRIGGERS, 1 << LAYER_BALL]]}


def pin_object(index, spot):
    # The profile is written about the centre of gravity and the collider sits there, so the body's
    # origin is the centre of gravity and its shape is the three hulls themselves.
    sections = [[[r4(d / 2 * INCH), r4(h * INCH - PIN_COM_Y)] for h, d in section] for section in PIN_SECTIONS_INCHES]
    return node(
        f"pin{index}", tag="pinTag", layer=LAYER_PINS, position=list(spot),
        components=[
            {"type": "RigidBody", "mass": PIN_MASS, "centerOfMass": [0, r4(PIN_COM_Y), 0],
             "drag": PIN_DRAG, "angularDrag": PIN_ANGULAR_DRAG,
             "sleepLinearThreshold": 0.05, "sleepAngularThreshold": 0.1},
            {"type": "TurnedCollider", "center": [0, r4(PIN_COM_Y), 0], "sections": sections, "segments": PIN_SEGMENTS,
             "friction": PIN_FRICTION, "restitution": PIN_RESTITUTION},
        ],
        children=[node("pinMesh", layer=LAYER_PINS, components=[
            {"type": "MeshRenderer", "mesh": "Meshes/pin", "lowDetailMesh": "Meshes/pinLow", "lowDetailBelowPixels": 60,
             "texture": "Pins/pin", "glossiness": 0.9, "reflectivity": 0.3}])])


def level_parent():
    w, t = WALL_INNER_X, WALL_THICKNESS
    # One box from the approach to the pit, lane and deck together: a ball crossing from one box to
    # the next would hop on the seam.
    objects = [
        box("lane", [-LANE_HALF_WIDTH, PIT_FLOOR_Y, APPROACH_START_Z], [LANE_HALF_WIDTH, 0.0, PIT_EDGE_Z],
            LAYER_GROUND, LANE_FRICTION, LANE_RESTITUTION),
    ]
    for side, sign in (("Left", -1), ("Right", 1)):
        x0, x1 = sorted([sign * LANE_HALF_WIDTH, sign * w])
        gutter = box(f"gutter{side}", [x0, PIT_FLOOR_Y, LANE_START_Z], [x1, GUTTER_FLOOR_Y, PIT_EDGE_Z],
                     LAYER_GROUND, GUTTER_FRICTION, GUTTER_RESTITUTION)
        # Low in the gutter: a ball on the lane, even at its very edge, never reaches it.
        tx0, tx1 = sorted([sign * (LANE_HALF_WIDTH + 0.05), sign * w])
        trig = box("gutterballTrigger", [tx0, GUTTER_FLOOR_Y, LANE_START_Z], [tx1, -0.2, PIT_EDGE_Z],
                   LAYER_BALL_TRIGGERS, 0, 0, trigger=True)
        trig["position"] = [r4(a - b) for a, b in zip(trig["position"], gutter["position"])]
        gutter["children"] = [trig]
        objects.append(gutter)
        wx0, wx1 = sorted([sign * w, sign * (w + t)])
        objects.append(box(f"kickback{side}", [wx0, FLOOR_BOTTOM_Y, APPROACH_START_Z - t], [wx1, WALL_TOP_Y, PIT_BACK_Z + t],
                           LAYER_WALLS, KICKBACK_FRICTION, KICKBACK_RESTITUTION))
    objects += [
        box("pitFloor", [-w, FLOOR_BOTTOM_Y, PIT_EDGE_Z], [w, PIT_FLOOR_Y, PIT_BACK_Z],
            LAYER_WALLS, PIT_FRICTION, PIT_RESTITUTION, rolling_friction=PIT_ROLLING_FRICTION),
        box("pitCushion", [-w - t, FLOOR_BOTTOM_Y, PIT_BACK_Z], [w + t, WALL_TOP_Y, PIT_BACK_Z + t],
            LAYER_WALLS, PIT_FRICTION, PIT_RESTITUTION),
        box("maskingUnit", [-w - t, CEILING_Y, CEILING_START_Z], [w + t, WALL_TOP_Y, PIT_BACK_Z + t],
            LAYER_WALLS, PIT_FRICTION, PIT_RESTITUTION),
        box("frontWall", [-w - t, FLOOR_BOTTOM_Y, APPROACH_START_Z - t], [w + t, WALL_TOP_Y, APPROACH_START_Z],
            LAYER_WALLS, KICKBACK_FRICTION, KICKBACK_RESTITUTION),
        box("catchFloor", [-w - t, FLOOR_BOTTOM_Y - t, APPROACH_START_Z - t], [w + t, FLOOR_BOTTOM_Y, PIT_BACK_Z + t],
            LAYER_WALLS, PIT_FRICTION, PIT_RESTITUTION),
        # Across lane and gutters, past the deck: every ball ends here, rolling or falling.
        box("endTrigger", [-w, PIT_FLOOR_Y, PIT_EDGE_Z + 0.8], [w, 2.0, PIT_BACK_Z - 0.2],
            LAYER_BALL_TRIGGERS, 0, 0, trigger=True),
    ]
    spots = pin_spots()
    objects += [pin_object(i, spot) for i, spot in enumerate(spots)]
    triggers = []
    for i, (x, _, z) in enumerate(spots):
        trig = box(f"pinTrigger{i}", [x - PIN_TRIGGER_SIZE[0] / 2, PIN_TRIGGER_CENTER_Y - PIN_TRIGGER_SIZE[1] / 2, z - PIN_TRIGGER_SIZE[2] / 2],
                   [x + PIN_TRIGGER_SIZE[0] / 2, PIN_TRIGGER_CENTER_Y + PIN_TRIGGER_SIZE[1] / 2, z + PIN_TRIGGER_SIZE[2] / 2],
                   LAYER_TRIGGERS, 0, 0, trigger=True, components=[{"type": "fallTrigger"}])
        triggers.append(trig)
    objects.append(node("pinTriggers", children=triggers))
    objects.append(node("laneVisual", layer=LAYER_GROUND, components=[
        {"type": "MeshRenderer", "mesh": "Meshes/lane", "texture": "Lane/wood", "shader": "Lane",
         "glossiness": 0.85, "reflectivity": 0.35, "castShadows": False},
        # Only the ball and pins are mirrored: the room would cost a third more per frame.
        {"type": "DiffuseReflection", "m_TextureSize": 512, "m_ReflectLayers": (1 << LAYER_BALL) | (1 << LAYER_PINS)}]))
    return node("levelParent", children=objects)


