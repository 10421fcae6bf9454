#pragma once
// Registers every interface component by name, so scene files can build them and the automation
// driver can read and set their fields: Canvas, CanvasGroup, LayoutElement, Text, Image,
// RawImage, Button, Toggle, ToggleGroup, Slider, Scrollbar, InputField. Safe to call more than once.

namespace pinrova {

void registerUiComponents();

}  // namespace pinrova
