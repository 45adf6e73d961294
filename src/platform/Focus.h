#pragma once
// Keyboard and switch focus: which control the keys play, and how it moves.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Geometry.h"

namespace toy {

class Canvas;
class Clip;
class Stage;

// Where a finger would land to touch `clip`: its centre if a press there hits
// it or a descendant, else the hitting point nearest the centre; none when no
// point of it can be hit.
std::optional<Point> touchPoint(const Stage& stage, const Clip& clip);

// The keys of keyboard and switch play, as every world names them.
enum class FocusKey { Next, Previous, Left, Right, Up, Down, Enter, Space };

// Keyboard and switch play: a focus that moves over the controls the stage
// offers (clips that take taps and that a finger can reach), a ring round the
// focused one, Enter to tap it and Space held to hold it. Each world only
// hands its keys in; the pointer events that follow are a finger's.
class Focus {
public:
    explicit Focus(Stage& stage) : stage_(stage) {}

    // A key went down (repeats of a held key are the world's to drop) or up.
    void keyDown(FocusKey key);
    void keyUp(FocusKey key);

    // The controls now on offer, in the order Tab takes them: row by row from
    // the top, each row from the left.
    std::vector<Clip*> controls() const;
    // The focused control; null before the first focus key or once it left.
    Clip* current() const;
    // What a screen reader calls a control: the toy's own names when it gave
    // them, else its instance name in words (spokenName).
    void setNamer(std::function<std::string(const Clip&)> namer) { namer_ = std::move(namer); }
    std::string nameOf(const Clip& control) const { return namer_ ? namer_(control) : spokenName(control); }
    static std::string spokenName(const Clip& control);

    // The ring, drawn over everything while something has the focus.
    void draw(Canvas& c) const;

private:
    void moveTo(Clip* c);
    Clip* along(const std::vector<Clip*>& all, int step) const;
    Clip* toward(const std::vector<Clip*>& all, Point dir) const;

    // The controls nearest where the focus was, for when its control left.
    Clip* nearLast(const std::vector<Clip*>& all) const;

    Stage& stage_;
    std::weak_ptr<Clip> current_;
    std::optional<Point> lastAt_;  // the centre of the control focused last
    std::function<std::string(const Clip&)> namer_;
    // Where Space pressed, so its release lands there too.
    std::optional<Point> held_;
};

}  // namespace toy
