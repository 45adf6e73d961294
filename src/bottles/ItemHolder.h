#pragma once
#include <string>
#include <utility>
#include <vector>

#include "bottles/HolderApi.h"
#include "platform/Clip.h"

namespace toy {

// What every holder shares: a container child whose item at index 0 is the
// current item clip, replaced by class name. The holder's origin is the centre
// of its window; the container sits on it and the item is drawn around it.
class ItemHolder : public Clip {
public:
    // The item at index 0 of the container (the placeholder when empty).
    Clip* item() const;
    Clip& container() const { return at(containerName_); }

protected:
    ItemHolder(std::string containerName, std::string emptyClass)
        : containerName_(std::move(containerName)), emptyClass_(std::move(emptyClass)) {}

    void build() override;

    // Creates a clip of the class and puts it at index 0 in place of the old
    // item. An unknown class throws ClipError before anything changes.
    void replaceItem(const std::string& className);

    // Art motion: on entering each frame of `from`.., the container moves to
    // the next offset of the table (the insertion and attach runs).
    void addContainerMotion(int from, std::vector<Point> offsets);

private:
    std::string containerName_;
    std::string emptyClass_;
};

}  // namespace toy
