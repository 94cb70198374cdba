import './styles/index.css';
import { render } from 'preact';
import { Root } from './Root';
import { warmChatText } from './chat/textWarmup';

render(<Root />, document.getElementById('app')!);
warmChatText();
