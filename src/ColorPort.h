// The main window's one way in for a whole color and its one way out. Whatever brings a color
// from beyond the window's level controls (the word entry and "New ", the palette field, a
// paste, a drop, the screen pick, a palette slot) sets it here; whatever keeps the window's color
// hears of it here, once per user action, after every nested pass of the window's views.
#pragma once

#include "colormodel/Levels.h"

#include <functional>
#include <utility>
#include <vector>

class ColorPort {
public:
    // What a color does to the Hex mode: nothing, or what a word does in the word entry ("$"
    // or "0x" sets it, a decimal word clears it).
    enum class Hex { Keep, On, Off };

    virtual Levels Color() const = 0;
    virtual bool HexShown() const = 0;
    virtual void SetColor(Levels color, Hex hex) = 0;

    // Hears the color the window keeps, with the mode it shows it in: once for each user action
    // that set a color or the mode, never for the flexible field's hover. Returns what Unlisten
    // takes.
    using Listener = std::function<void(Levels color, bool hex)>;
    int Listen(Listener listener) {
        listeners_.emplace_back(++lastListener_, std::move(listener));
        return lastListener_;
    }
    void Unlisten(int listener) {
        std::erase_if(listeners_, [listener](const auto& l) { return l.first == listener; });
    }

protected:
    ColorPort() = default;
    ~ColorPort() = default;
    ColorPort(const ColorPort&) = delete;
    ColorPort& operator=(const ColorPort&) = delete;

    void Tell() const {
        // A listener may stop listening while it hears, so it hears from a copy.
        const auto listeners = listeners_;
        const Levels color = Color();
        const bool hex = HexShown();
        for (const auto& [id, listener] : listeners)
            listener(color, hex);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastListener_ = 0;
};
