import type { PyFloat } from "norva-runtime";
export declare class Base {
}
export declare class Point extends Base {
    x: number | PyFloat;
    y: any;
    tag: any;
    label: string;
    constructor(x: number | PyFloat, y: any);
    norm(): number | PyFloat;
    fetch(url: string): Promise<void>;
    static make(...parts: any[]): any;
}
export declare class D {
}
export declare class Account {
    _owner: string;
    constructor(owner: string);
    get owner(): string;
    set owner(value: string);
    static open(owner: string): any;
    static fee(amount: number | PyFloat): number | PyFloat;
}
export declare class User {
    name: string;
    age: number | bigint;
    friends: User[];
    greet(other: User): string;
}
export declare class Pair {
    a: number | bigint;
    b: Point | null;
}
export declare class Shadow {
    value: any;
    constructor();
}
export declare class Empty {
}
