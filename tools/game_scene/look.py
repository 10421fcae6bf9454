"""What the player sees around the lane: render settings, the key light, the room and the cameras.

The main camera clears to a colour of alpha 0: the lane's mirror reads that alpha as "nothing was
reflected here" and shows the room's glow there instead, so the reflection pass can leave the room out.
"""

from game_scene.common import node
from game_scene.world import LAYER_TRIGGERS


def look_objects():
    return [
        node("renderSettings", components=[{"type": "RenderSettings", "exposure": 0.9}]),
        node("keyLight", rotation=[60, 15, 0], components=[
            {"type": "Light", "color": [1.0, 0.95, 0.88], "intensity": 1.7, "shadowStrength": 0.75}]),
        # Nothing casts a shadow on the room: the pins and the ball stay on the lane.
        node("room", components=[{"type": "MeshRenderer", "mesh": "Meshes/room", "texture": "Room/room",
                                  "glossiness": 0.3, "reflectivity": 0.1, "castShadows": False,
                                  "receiveShadows": False}]),
    ]


def cameras():
    return [
        node("camera", position=[0, 7, -10], rotation=[14, 0, 0],
             components=[{"type": "Camera", "fieldOfView": 60, "nearClipPlane": 0.3, "farClipPlane": 300,
                          "cullingMask": 0xFFFFFFFF ^ (1 << 5) ^ (1 << LAYER_TRIGGERS),
                          "clearFlags": "SolidColor", "backgroundColor": [0.04, 0.035, 0.04, 0]},
                         # Space saves a portrait screenshot in the data folder.
                         {"type": "ScreenshotCapture", "width": 1080, "height": 1920}]),
        node("cameraUI", layer=5, position=[0, 40, -40],
             components=[{"type": "Camera", "depth": 1, "cullingMask": 1 << 5, "clearFlags": "Depth"}],
             children=[node("menuParticle", layer=5)]),
    ]
