export class Panel extends PyObject {
    reset() {
        if (this !== undefined) __pyTakesNoArgs("Panel.reset", arguments.length + 1);
        return "reset";
    }
    static make() {
        return "made";
    }
    show() {
        return "shown";
    }
}
__pyClass(Panel, []);
Panel.__name__ = "Panel";
Panel.__module__ = "__main__";
__pyClassAttr(Panel, "answer", __pyFnMeta(({"<lambda>": () => 42})["<lambda>"], [], false, false, "Panel.<lambda>"));
Panel.prototype.reset.__pyparams__ = [];
Panel.prototype.reset.__pynoself__ = true;
Panel.prototype.make = Panel.make;
Panel.make.__pyparams__ = [];
Panel.prototype.show.__pyparams__ = [];
__cls1 = __pyClassMark(Panel);
__meth0 = Panel.prototype.show;
var __meth0, __cls1;
