import { useEffect, useState } from 'preact/hooks';
import type { MessageArrival } from '../records';

export interface Arrived {
  /** Whether every message has arrived, or no more will; a list with no arrival is complete from the start. */
  complete: boolean;
  /** Whether the arrival ended before the last message. */
  cutShort: boolean;
}

const ALL: Arrived = { complete: true, cutShort: false };

function arrivedOf(arrival: MessageArrival | undefined): Arrived {
  return arrival ? { complete: arrival.complete, cutShort: arrival.cutShort } : ALL;
}

/** How the arrival of a list's messages stands, updated when it ends. */
export function useArrived(arrival: MessageArrival | undefined): Arrived {
  const [arrived, setArrived] = useState(() => arrivedOf(arrival));
  useEffect(() => {
    if (!arrival) return undefined;
    return arrival.whenBeyond(Number.POSITIVE_INFINITY, () => setArrived(arrivedOf(arrival)));
  }, [arrival]);
  return arrived;
}
