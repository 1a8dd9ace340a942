// The item types of the library's pack and unpack calls.
#pragma once

enum ItemType { ITEM_BYTE, ITEM_SHORT, ITEM_USHORT, ITEM_INT, ITEM_UINT, ITEM_FLOAT, ITEM_DOUBLE };
