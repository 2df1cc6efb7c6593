// The modules the build makes (plugins.mjs).
declare module 'virtual:examples' {
  const names: string[];
  export default names;
}
declare module 'virtual:user-guide' {
  const html: string;
  export default html;
}
