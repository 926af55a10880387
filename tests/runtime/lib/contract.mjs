// The helper contract between generated code and the run-time package:
// every name the code generator can emit, by the module that declares it.
// Generated code imports them from "norva-runtime" (or "norva-runtime/core"
// for workers), so both entry points must export each one, as the very
// binding its module declares.
export const CONTRACT = {
  "runtime.js": [
    "ArithmeticError", "AssertionError", "AttributeError", "BaseException", "Exception",
    "IndexError", "KeyError", "LookupError", "MemoryError", "NameError", "NotImplemented", "NotImplementedError", "OverflowError",
    "SystemExit", "__pyMatchArg",
    "pyAppend", "pyAscii", "__pyAsyncIter", "__pyAttrCall", "pyBin", "pyBoundMethod", "__pyCall", "__pyCallee", "__pyMethod", "__pyMethodKw", "pyHash", "__pyUnpack", "__pyUnpackStar", "__pyExcOf", "__pyRaisable", "RecursionError",
    "pyCallable", "__pyCallError", "__pyCallKw", "__pyChain", "__pyChkFree", "__pyChkGlobal", "__pyChkLocal", "pyChr", "pyClear",
    "pyContains", "pyCopy", "pyCount", "__pyDecorateClassMethod", "__pyDecorateMethod",
    "pyDelattr", "pyDelItem", "pyDelSlice", "PyDict", "pyDict", "pyDictFromkeys", "pyDictGet",
    "pyDictItems", "pyDictKeys", "pyDictMerge", "pyDictPopitem", "pyDictSetdefault",
    "pyDictValues", "pyDir", "pyDiscard", "__pyEagerAIter", "__pyEagerIter", "__pyEffect",
    "__pyEffectArgs", "pyEnumerate", "__pyExcMatch", "__pyGenStop", "pyExtend", "pyFilter", "pyFind", "pyFixed", "__pyFnMeta", "pyForIter",
    "pyFormat", "pyFormatDynamic", "pyFormatSpec", "pyFrozensetOf", "pyGenClose", "pyGenSend",
    "pyGenThrow", "pyGetattr", "pyGetItem", "pyHasattr", "pyHex", "pyIndex", "pyInsert", "pyIter",
    "__pyKwArgs", "__pyKwPop", "pyLen", "pyListReverse", "pyListSort", "pyMap", "__pyMarkTuple", "pyMax", "pyMin", "__pyMissingArgs",
    "__pyNew", "pyNext", "__pyNoExtraKw", "__pyNoExtraPos", "pyNormalizeStyle", "pyOct", "pyOrd", "pyPop", "pyPrintKw",
    "pyRange", "__pyRangeIter", "__pyRangeBounds", "__pyRangeCount", "pyRemove", "pyReversed", "pyRound", "pySeq", "PySet", "pySetattr",
    "pySetAdd", "pySetDifference", "pySetDifferenceUpdate", "pySetIntersection", "pySetIntersectionUpdate",
    "pySetIsdisjoint", "pySetIssubset", "pySetIssuperset", "pySetItem", "pySetOf", "pySetSlice",
    "pySetSymmetricDifference", "pySetSymmetricDifferenceUpdate", "pySetUnion", "pySlice",
    "__pySliceObj", "pySliceOf", "pySorted", "pyStrCapitalize", "pyStrCasefold", "pyStrCenter",
    "pyStrEncode", "pyStrEndswith", "pyStrExpandtabs", "pyStrFormat", "pyStrFormatMap",
    "pyStrIsalnum", "pyStrIsalpha", "pyStrIsascii", "pyStrIsdecimal", "pyStrIsdigit",
    "pyStrIsidentifier", "pyStrIslower", "pyStrIsnumeric", "pyStrIsprintable", "pyStrIsspace",
    "pyStrIstitle", "pyStrIsupper", "pyStrJoin", "pyStrLjust", "pyStrLstrip", "pyStrMaketrans",
    "pyStrPartition", "pyStrRemoveprefix", "pyStrRemovesuffix", "pyStrReplaceSmart", "pyStrRfind",
    "pyStrRindex", "pyStrRjust", "pyStrRpartition", "pyStrRsplit", "pyStrRstrip", "pyStrSplit",
    "pyStrSplitlines", "pyStrStartswith", "pyStrStrip", "pyStrSwapcase", "pyStrTitle",
    "pyStrTranslate", "pyStrZfill", "__pyTakeKw", "pyType", "__pyTypeBool", "__pyTypeBytearray",
    "__pyTypeBytes", "__pyTypeDict", "__pyTypeFloat", "__pyTypeFrozenset", "__pyTypeInt",
    "__pyTypeList", "__pyTypeObject", "__pyTypeSet", "__pyTypeStr", "__pyTypeTuple", "pyUpdate",
    "pyVars", "pyZip", "__pyZipOwned", "RuntimeError", "StopAsyncIteration", "StopIteration", "__UNBOUND",
    "UnboundLocalError", "UnicodeEncodeError", "ValueError", "ZeroDivisionError",
    "pyIntBitLength", "pyIntBitCount", "pyIntToBytes", "pyAsIntegerRatio", "pyIsInteger", "pyValueHex", "pyBytesDecode", "pyStrUpper", "pyStrLower",
    "pyDictKeysView", "pyDictValuesView", "pyDictItemsView", "UnicodeDecodeError",
    "__pyDictBump", "__pySelfFirst", "__pyWordStart", "__pyWordEnd", "__pyReversePrefix",
  ],
  "operators.js": [
    "pyAbs", "pyAdd", "pyBitAnd", "pyBitNot", "pyBitOr", "pyBitXor", "pyBytearrayOf", "pyBytes",
    "pyBytesOf", "pyComplex", "pyComplexOf", "pyConjugate", "pyDiv", "pyDivmod", "pyEq", "__pyF",
    "pyFloat", "pyFloorDiv", "pyFormatFloat", "pyGe", "pyGt", "pyIAdd", "pyIBitAnd", "pyIBitOr",
    "pyIBitXor", "pyIDiv", "pyIFloorDiv", "pyIMatMul", "pyIMod", "pyIMul", "pyInt", "pyIPow", "pyIShiftLeft",
    "pyIShiftRight", "pyISub", "__pyJs", "pyLe", "__pyStrCmp", "pyListOf", "pyLt",
    "pyMatMul", "pyMod", "pyMul", "pyNeg", "pyPos", "pyPow", "pyPowBuiltin", "pyPrint", "pyRepr",
    "pyShiftLeft", "pyShiftRight", "pyStr", "pySub", "pySum", "pyTuple", "pyTupleOf", "__reqNum",
  ],
  "types.js": [
    "pyAll", "pyAnd", "pyAny", "pyBool", "pyOr",
  ],
  "classes.js": [
    "__pyClass", "__pyClassAttr", "__pyClassCall", "__pyClassCallKw", "__pyIsInstance",
    "__pyIsSubclass", "PyObject", "pyProperty", "__pySuper",
  ],
};
