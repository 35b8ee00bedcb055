// The accessible objects as ATK sees them: one GObject per accessible node,
// made on first use and kept while its window lives, of a type that has
// the ATK interfaces its role needs (actions for buttons and items, text
// for edits, selection for lists).
#pragma once

#include "platform/accessibility/atk_library.h"

#include "platform/accessibility/accessible.h"

namespace accessibility::atk {

// The object of a node, made when first asked for; the table holds its
// reference. Never null for a node that exists.
AtkObject* object_for(const NodeId& id);
// The application object, the root of the tree (ATK's get_root).
AtkObject* root_object();
// The node an object stands for.
NodeId node_of(AtkObject* object);
// Forgets the objects of a window and all its parts (it was destroyed):
// each becomes defunct and the table lets it go.
void forget_window(HWND hwnd);
// Forgets every object, at the end.
void forget_all();

AtkRole atk_role(Role role);

}  // namespace accessibility::atk
