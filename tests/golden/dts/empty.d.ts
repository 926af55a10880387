export declare let x: any;
