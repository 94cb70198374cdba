import { useEffect, useState } from 'preact/hooks';
import { isOnDemand, loadableUrl } from './onDemand';

/** `url` as an element can load it: at once for ordinary addresses, once made for on-demand ones. */
export function useLoadableUrl(url: string | undefined): string | undefined {
  const ready = url !== undefined && !isOnDemand(url) ? url : undefined;
  const [made, setMade] = useState<{ from: string; to: string } | null>(null);
  useEffect(() => {
    if (url === undefined || !isOnDemand(url)) return undefined;
    let live = true;
    loadableUrl(url).then(
      (to) => live && setMade({ from: url, to }),
      () => {},
    );
    return () => {
      live = false;
    };
  }, [url]);
  return ready ?? (made !== null && made.from === url ? made.to : undefined);
}
