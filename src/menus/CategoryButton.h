#pragma once
#include <memory>
#include <string>

#include "platform/Clip.h"

namespace toy {

// A tab of the bottle picker (`menuSelectMain` and its like): "none" at rest,
// "active" while its page is shown.
class CategoryButton : public Clip {
public:
    CategoryButton(std::string word, Color colour, Rect rect);
    static std::shared_ptr<CategoryButton> make(Stage& stage, std::string word, Color colour, Rect rect);
    void draw(Canvas& c) override;

protected:
    void build() override;

private:
    std::string word_;
    Color colour_;
    Rect rect_;
};

}  // namespace toy
