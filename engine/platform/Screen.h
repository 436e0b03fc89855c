#pragma once

namespace engine {

// Facts about the display the game draws on, in pixels. The host keeps them current (window
// size, a phone's safe area); headless runs and tests set what they need. The default is a
// notch-free 1080 x 1920 portrait phone.
struct Screen {
    struct Rect {
        float x = 0;
        float y = 0;
        float width = 0;
        float height = 0;
    };

    int width = 1080;
    int height = 1920;
    Rect safeArea{0, 0, 1080, 1920};  // the part no notch or rounded corner covers; y from the bottom

    static Screen& Current() {
        static Screen screen;
        return screen;
    }
    // The whole screen is safe: what a desktop window or a notch-free phone reports.
    void SetSize(int w, int h) {
        width = w;
        height = h;
        safeArea = Rect{0, 0, static_cast<float>(w), static_cast<float>(h)};
    }
};

}  // namespace engine
