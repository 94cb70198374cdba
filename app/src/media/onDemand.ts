// Media files the page makes only when they are first shown, such as archive entries still to be
// inflated. A media resolver answers synchronously, so such a file gets an address of its own at
// once; the file behind it is made on the first ask and kept for the life of the page, as object
// URLs are. Audio and video already read addresses their elements cannot play through
// `fetchBlob`; photos and links take the object URL once it is made (`loadableUrl`).

const SCHEME = 'on-demand:';

const makers = new Map<string, () => Promise<Blob>>();
const files = new Map<string, Promise<Blob>>();
const objectUrls = new Map<string, Promise<string>>();
let made = 0;

/** A new address for the file `make` makes; `make` runs once, on the first ask. */
export function onDemandUrl(make: () => Promise<Blob>): string {
  const url = `${SCHEME}${++made}`;
  makers.set(url, make);
  return url;
}

export function isOnDemand(url: string): boolean {
  return url.startsWith(SCHEME);
}

/** The file behind an on-demand address; a failure to make it stays the answer, as the file does not change. */
export function onDemandFile(url: string): Promise<Blob> {
  let file = files.get(url);
  if (file === undefined) {
    const make = makers.get(url);
    file = make ? make() : Promise.reject(new Error(`no file at ${url}`));
    files.set(url, file);
  }
  return file;
}

/** An address any element can load for `url`: an object URL of an on-demand file, once made, else `url` itself. */
export function loadableUrl(url: string): Promise<string> {
  if (!isOnDemand(url)) return Promise.resolve(url);
  let objectUrl = objectUrls.get(url);
  if (objectUrl === undefined) {
    objectUrl = onDemandFile(url).then((file) => URL.createObjectURL(file));
    objectUrls.set(url, objectUrl);
  }
  return objectUrl;
}
