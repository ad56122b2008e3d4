// The undo history of a palette's slots: every edit one step, the edits of one held key, one drag
// or one stroke of the main window's controls folded into one. A step keeps only the slots it
// changed (a moved range only where it went), so that a long session of small edits stays small.
// The history is unbounded.
#pragma once

#include "PaletteEdits.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class PaletteHistory {
public:
    explicit PaletteHistory(PaletteSlots initial);

    const PaletteSlots& Current() const { return current_; }

    // The slots after an edit, one step. An edit with the same non-empty `fold` as the step
    // before, with no undo, redo or other edit between, is folded into that step.
    void Apply(PaletteSlots next, std::string_view label, std::string_view fold = {});
    // The next edit starts a step of its own, whatever its fold.
    void EndFold() { foldOpen_ = false; }

    bool CanUndo() const { return at_ > 0; }
    bool CanRedo() const { return at_ < steps_.size(); }
    // What Undo and Redo would undo and redo, for their menu items.
    std::string_view UndoLabel() const;
    std::string_view RedoLabel() const;
    bool Undo();
    bool Redo();
    std::size_t StepCount() const { return steps_.size(); }
    // How many steps are applied: the current slots are those after this many.
    std::size_t Position() const { return at_; }

    // The slots as last saved (or read), and whether the current ones differ.
    void MarkSaved();
    bool Modified() const { return at_ != saved_; }
    // Everything forgotten: the slots of a file read anew.
    void Reset(PaletteSlots slots);

private:
    // The slots from `at` on, `before` of them, became `after` others: their words (and names,
    // where the palette has any) are kept in the pools, the old ones first. A move instead turns
    // the `before` slots from `at` by `turn` places, and keeps nothing.
    struct Step {
        std::uint32_t label;
        std::uint32_t words; // where the step's words start in the pool
        std::uint32_t names; // where its names start, or would
        std::uint16_t at;
        std::uint16_t before;
        std::uint16_t after;
        std::uint16_t turn;
        bool hasNames;
    };
    Step Difference(const PaletteSlots& from, const PaletteSlots& to, std::uint32_t label);
    void Forward(const Step& step, PaletteSlots& slots) const;
    void Backward(const Step& step, PaletteSlots& slots) const;
    // Forgets the steps from `first` on, and what the pools keep of them.
    void DropFrom(std::size_t first);
    std::uint32_t LabelIndex(std::string_view label);

    PaletteSlots current_;
    std::vector<Step> steps_;
    std::vector<std::uint16_t> wordPool_;
    std::vector<std::string> namePool_;
    // Labels repeat ("Change slot 3" a level step): each is kept once.
    std::vector<std::string> labels_;
    std::map<std::string, std::uint32_t, std::less<>> labelIndex_;
    // How many steps are applied; the slots as saved are after `saved_` of them, or gone.
    std::size_t at_ = 0;
    std::size_t saved_ = 0;
    bool foldOpen_ = false;
    std::string openFold_;
};
