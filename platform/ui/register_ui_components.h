#pragma once

namespace engine {

class ComponentRegistry;

// "RectTransform", "Text", "Image", "Slider", "Button", "Toggle", "ScrollView", "EventTrigger".
void registerUiComponents(ComponentRegistry& registry);

}  // namespace engine
