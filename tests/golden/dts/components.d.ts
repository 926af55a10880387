export declare function Card(props: { title: any; subtitle?: any; [key: string]: any }): JSX.Element;
export declare function Page(props: PageProps): JSX.Element;
export declare function Plain(): JSX.Element;
export declare function Bag(kwargs: Record<string, any>): JSX.Element;
export declare function Self(props: any): JSX.Element;
export declare function Starred(props: { a: any; b?: any }): JSX.Element;
export declare function Later(props: any): JSX.Element;
export declare function Called(x: any): any;
export declare class PageProps {
    title: string;
}
