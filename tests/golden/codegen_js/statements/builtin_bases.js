export class Blob extends __pyTypeBytearray {
}
Blob.__name__ = "Blob";
Blob.__module__ = "__main__";
export class Packet extends __pyTypeBytes {
}
Packet.__name__ = "Packet";
Packet.__module__ = "__main__";
export class Phase extends pyComplexOf {
}
Phase.__name__ = "Phase";
Phase.__module__ = "__main__";
export class Members extends __pyTypeFrozenset {
}
Members.__name__ = "Members";
Members.__module__ = "__main__";
export class Flag extends __pyTypeBool {
}
Flag.__name__ = "Flag";
Flag.__module__ = "__main__";
export class Steps extends pyRange {
}
Steps.__name__ = "Steps";
Steps.__module__ = "__main__";
export class Cut extends pySliceOf {
}
Cut.__name__ = "Cut";
Cut.__module__ = "__main__";
export class Word extends __pyTypeStr {
}
Word.__name__ = "Word";
Word.__module__ = "__main__";
export class Mixed extends Word {
}
__pyClass(Mixed, [Word, __pyTypeBytes]);
Mixed.__name__ = "Mixed";
Mixed.__module__ = "__main__";
// compile errors:
// a class cannot derive from 'bytearray' here: its instances would be plain bytearray values without the class's methods and attributes. Builtin types a class may derive from: str, int, float, list, dict, set, tuple (or hold the bytearray value in an attribute).
// a class cannot derive from 'bytes' here: its instances would be plain bytes values without the class's methods and attributes. Builtin types a class may derive from: str, int, float, list, dict, set, tuple (or hold the bytes value in an attribute).
// a class cannot derive from 'complex' here: its instances would be plain complex values without the class's methods and attributes. Builtin types a class may derive from: str, int, float, list, dict, set, tuple (or hold the complex value in an attribute).
// a class cannot derive from 'frozenset' here: its instances would be plain frozenset values without the class's methods and attributes. Builtin types a class may derive from: str, int, float, list, dict, set, tuple (or hold the frozenset value in an attribute).
// type 'bool' is not an acceptable base type
// type 'range' is not an acceptable base type
// type 'slice' is not an acceptable base type
// a class cannot derive from 'bytes' here: its instances would be plain bytes values without the class's methods and attributes. Builtin types a class may derive from: str, int, float, list, dict, set, tuple (or hold the bytes value in an attribute).
